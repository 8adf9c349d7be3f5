// The break, pause and printer keys, taken by the break check between the
// steps of a screen and while line entry waits; and the stops they lead to.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "expected_screens.h"
#include "scripted_run.h"

namespace zavelo::testing {
namespace {

using platform::CharKey;

constexpr const char* kHitAnyKey = "Hit any key to return to system";

// Row of the menu as it must be drawn.
std::string MenuRow(int row) { return expected::ScreenFile("menu.txt").at(row - 1); }

class BreakWhileDrawingTest : public ::testing::TestWithParam<int> {};

// Drawing stops between two lines: after menu line k, "*Break*" stands at the
// start of row k + 1 and the wait for a key on the row below.
TEST_P(BreakWhileDrawingTest, StopsAfterTheLineBeingWritten) {
  const int k = GetParam();
  ScriptedPlatform platform;
  platform.WhenShown(MenuRow(k), {kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  platform::ScreenShot end = platform.Shot();
  for (int row = 1; row <= k; ++row) EXPECT_EQ(end.row(row), MenuRow(row));
  EXPECT_EQ(end.row(k + 1), "*Break*");
  EXPECT_EQ(end.row(k + 2), kHitAnyKey);
  EXPECT_EQ(end.cursorRow, k + 3);
  EXPECT_EQ(platform.waits().size(), 1u);
  EXPECT_EQ(platform.sleeps(), std::vector<int>{200});
  EXPECT_EQ(platform.stderrLines(), std::vector<std::string>{"*Break*"});
}

INSTANTIATE_TEST_SUITE_P(MenuLines, BreakWhileDrawingTest, ::testing::Values(3, 5, 10, 16));

// Pressed together with keys not yet read, it stops before them: they were
// typed ahead and are dropped.
TEST(BreakTest, BeforeKeysTypedAheadOfIt) {
  ScriptedPlatform platform;
  platform.Press({CharKey('1'), kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(17), "Your Selection > ? *Break*");
}

TEST(BreakTest, WhileLineEntryWaitsItStopsAtOnceWhereTheCursorIs) {
  ScriptedPlatform platform;
  platform.Type("1");
  platform.Press({kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(17), "Your Selection > ? 1*Break*");
  EXPECT_EQ(platform.RowText(18), kHitAnyKey);
}

TEST(BreakTest, CtrlCStopsAtTheEndOfTheTypedText) {
  ScriptedPlatform platform;
  platform.Press({CharKey('1'), CharKey('2'), platform::Key{KeyCode::Home}, kCtrlC});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(17), "Your Selection > ? 12*Break*");
  EXPECT_EQ(platform.RowText(18), kHitAnyKey);
  EXPECT_EQ(platform.Shot().cursorRow, 19);
  EXPECT_EQ(platform.Shot().cursorColumn, 1);
}

// Typed while the menu is drawn, keys wait their turn; a Ctrl+C among them
// acts when line entry reads it.
TEST(BreakTest, CtrlCTypedAheadActsWhenLineEntryReadsIt) {
  ScriptedPlatform platform;
  platform.WhenShown(MenuRow(3), {CharKey('1'), CharKey('2'), kCtrlC, CharKey('9')});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(16), MenuRow(16));
  EXPECT_EQ(platform.RowText(17), "Your Selection > ? 12*Break*");
  EXPECT_EQ(platform.burstsLeft(), 0u);
}

// The stop drops what was typed ahead, so the key that ends it must come after.
TEST(BreakTest, TheStopDropsTypedAheadKeys) {
  ScriptedPlatform platform;
  platform.WhenShown(MenuRow(3), {CharKey('7'), kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(4), "*Break*");
  EXPECT_EQ(platform.burstsLeft(), 0u);
}

// At the "Hit any key" wait the break and pause keys do not count, and the
// pause key does not pause: the next key ends the program. So does a pause
// pressed as the stop is written, before the wait.
struct LastWaitCase {
  const char* name;
  std::vector<Key> asTheStopIsWritten;
  std::vector<std::vector<Key>> atTheWait;  // each pressed at a wait of its own
};

void PrintTo(const LastWaitCase& c, std::ostream* out) { *out << c.name; }

class LastWaitTest : public ::testing::TestWithParam<LastWaitCase> {};

TEST_P(LastWaitTest, TheBreakAndPauseKeysDoNotCountAndTheNextKeyEnds) {
  const LastWaitCase& c = GetParam();
  ScriptedPlatform platform;
  platform.Press({kCtrlC});
  if (!c.asTheStopIsWritten.empty()) platform.WhenShown("*Break*", c.asTheStopIsWritten);
  for (const std::vector<Key>& keys : c.atTheWait) platform.Press(keys);
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.burstsLeft(), 0u) << "ended before the x";
  EXPECT_EQ(platform.waits().back().row(18), kHitAnyKey);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LastWaitTest,
    ::testing::Values(LastWaitCase{"BreakPauseThenBreak", {}, {{kBreak, kPause}, {kBreak}}},
                      LastWaitCase{"Pause", {}, {{kPause}}},
                      LastWaitCase{"PauseTwice", {}, {{kPause}, {kPause}}},
                      LastWaitCase{"PauseThenBreak", {}, {{kPause, kBreak}}},
                      LastWaitCase{"PauseAsTheStopIsWritten", {kPause}, {}}),
    [](const ::testing::TestParamInfo<LastWaitCase>& info) { return std::string(info.param.name); });

TEST(BreakTest, WithOutputRedirectedTheStopDoesNotWait) {
  ScriptedPlatform platform({.stdoutIsConsole = false});
  platform.Press({kBreak});
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(1), "Your Selection > ? *Break*");
  EXPECT_EQ(platform.RowText(2), "");
  EXPECT_TRUE(platform.sleeps().empty());
}

// With input redirected, Ctrl+C at the terminal is the break key, and other
// keys typed there go nowhere.
TEST(BreakTest, WithInputRedirectedCtrlCAtTheTerminalBreaks) {
  ScriptedPlatform platform({.stdinIsConsole = false});
  platform.SetStdin("QUIT\n\n");
  platform.WhenShown(MenuRow(2), {CharKey('x'), kCtrlC});
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(3), "*Break*");
  EXPECT_EQ(platform.RowText(4), "");
}

TEST(PauseTest, HaltsDrawingUntilAKeyWhichIsSwallowed) {
  ScriptedPlatform platform;
  platform.WhenShown(MenuRow(5), {kPause});
  platform.Type("q");
  platform.Type("QUIT\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  const platform::ScreenShot& paused = platform.waits().at(0);
  EXPECT_EQ(paused.row(5), MenuRow(5));
  EXPECT_EQ(paused.row(6), "");
  EXPECT_FALSE(paused.cursorVisible);
  EXPECT_EQ(platform.waits().at(1).row(17), "Your Selection > ?");
  EXPECT_EQ(platform.RowText(9), "Please press ENTER and I'll return control of your computer to you.");
}

// While paused, the pause key is ignored, and the break key only resumes.
TEST(PauseTest, ThePauseKeyIsIgnoredAndTheBreakKeyResumes) {
  ScriptedPlatform platform;
  platform.WhenShown(MenuRow(5), {kPause});
  platform.Press({kPause});
  platform.Press({kBreak});
  platform.Type("QUIT\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  ASSERT_EQ(platform.waits().size(), 4u);
  EXPECT_EQ(platform.waits().at(1).row(6), "");
  EXPECT_EQ(platform.waits().at(2).row(16), MenuRow(16));
  EXPECT_TRUE(platform.stderrLines().empty());
}

TEST(PauseTest, ResumingWithAWholeSequenceConsumesIt) {
  ScriptedPlatform platform;
  platform.WhenShown(MenuRow(2), {kPause});
  platform.Press({platform::Key{KeyCode::Function, 5}});
  platform.Type("QUIT\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.waits().at(1).row(17), "Your Selection > ?");
}

// Keys that arrive together, as from a paste or a slow link, mean what they
// mean typed apart: the watcher judges each on the keys before it, whether or
// not the break check has run in between, and no two presses merge. After the
// keys, "k" shows whether the program was left paused (it is swallowed), and
// Ctrl+C ends the run and shows what was typed; echo shows in the printer.
struct TogetherCase {
  const char* name;
  std::vector<Key> keys;
  const char* row17;
  bool echo;
};

void PrintTo(const TogetherCase& c, std::ostream* out) { *out << c.name; }

class KeysTogetherTest : public ::testing::TestWithParam<std::tuple<TogetherCase, bool>> {};

TEST_P(KeysTogetherTest, MeanWhatTheyMeanTypedApart) {
  const auto& [c, together] = GetParam();
  ScriptedPlatform platform;
  if (together) {
    platform.Press(c.keys);
  } else {
    for (Key key : c.keys) platform.Press({key});
  }
  platform.Type("k");
  platform.Press({kCtrlC});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(17), c.row17);
  EXPECT_EQ(!platform.printerBytes().empty(), c.echo) << platform.printerBytes();
}

const Key z = CharKey('z');
const Key q = CharKey('q');
const Key x = CharKey('x');

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeysTogetherTest,
    ::testing::Combine(
        ::testing::Values(
            TogetherCase{"PauseThenTwoKeys", {kPause, z, q}, "Your Selection > ? qk*Break*", false},
            TogetherCase{"PauseThenOneKey", {kPause, x}, "Your Selection > ? k*Break*", false},
            TogetherCase{"PauseTwiceThenOneKey", {kPause, kPause, x}, "Your Selection > ? k*Break*", false},
            TogetherCase{"TwoPauses", {kPause, x, kPause, z, q}, "Your Selection > ? qk*Break*", false},
            TogetherCase{"PrinterTwice", {kPrintEcho, kPrintEcho}, "Your Selection > ? k*Break*", false},
            TogetherCase{"PrinterThrice", {kPrintEcho, kPrintEcho, kPrintEcho}, "Your Selection > ? k*Break*",
                         true},
            TogetherCase{"BreakWhilePausedResumes", {kPause, kBreak}, "Your Selection > ? k*Break*", false},
            TogetherCase{"BreakAfterAPause", {kPause, x, kBreak}, "Your Selection > ? *Break*", false}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TogetherCase, bool>>& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Together" : "Apart");
    });

TEST(PrinterEchoTest, CtrlPEchoesTheScreenOutputUntilPressedAgain) {
  ScriptedPlatform platform;
  platform.Press({kPrintEcho});
  platform.Type("QUIT\r");
  platform.Press({kPrintEcho});
  platform.Type("bye\r");
  ASSERT_EQ(RunScript(platform), 0);
  std::string expected = "QUIT\r\n";
  for (int row = 1; row <= 9; ++row) expected += platform.RowText(row) + "\r\n";
  EXPECT_EQ(platform.printerBytes(), expected);
  EXPECT_EQ(platform.RowText(10), "bye");
}

}  // namespace
}  // namespace zavelo::testing
