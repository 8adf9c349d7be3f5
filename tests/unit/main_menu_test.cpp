// The main menu, its replies and the closing screen, on the scripted platform.
#include <gtest/gtest.h>

#include <string>

#include "browser/browser.h"
#include "expected_screens.h"
#include "scripted_run.h"

namespace zavelo::testing {
namespace {

using expected::ScreenFile;

TEST(MainMenuTest, IsDrawnWithTheCursorAtRow17Column20) {
  ScriptedPlatform platform;
  // The program asks twice, at the menu and on the closing screen, so the script needs a reply for
  // each.
  platform.Type("QUIT\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  // Each wait for input keeps a picture of the screen at that moment, so the first one shows the
  // menu before any reply is echoed.
  const platform::ScreenShot& menu = platform.waits().at(0);
  EXPECT_EQ(menu.rows, ScreenFile("menu.txt"));
  EXPECT_EQ(menu.cursorRow, 17);
  EXPECT_EQ(menu.cursorColumn, 20);
  EXPECT_TRUE(menu.cursorVisible);
}

TEST(MainMenuTest, ARefusedLineIsAskedAgainBelowRedoFromStart) {
  ScriptedPlatform platform;
  platform.Type("5,6\r");
  platform.Type("QUIT\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  // The second wait comes after the refused line, so this picture holds the old prompt with its
  // reply and the new prompt below.
  const platform::ScreenShot& again = platform.waits().at(1);
  EXPECT_EQ(again.row(17), "Your Selection > ? 5,6");
  EXPECT_EQ(again.row(18), "");
  EXPECT_EQ(again.row(19), "Redo from start");
  EXPECT_EQ(again.row(20), "Your Selection > ?");
  EXPECT_EQ(again.cursorRow, 20);
  // The prompt's 18 characters and the blank after them fill columns 1 to 19.
  EXPECT_EQ(again.cursorColumn, 20);
  EXPECT_EQ(platform.Shot().row(1), ScreenFile("closing.txt").at(0));
}

struct DispatchCase {
  const char* reply;
  int recipe;  // 0: the closing screen
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

// Calls the dispatch directly, with no typed input and an empty catalogue, so only the text of the
// reply decides.
TEST_P(DispatchTest, TheFirstMatchingTextDecides) {
  ScriptedPlatform platform;
  browser::Browser browser(platform, catalogue::Catalogue());
  EXPECT_EQ(browser.DispatchSelection(GetParam().reply).recipe, GetParam().recipe)
      << "reply [" << GetParam().reply << "]";
}

// Only three spellings of quit lead to the closing screen. Any other text here that is not exactly
// a number from 1 to 20 falls back to recipe 1, even "01" and "2 " with its blank.
INSTANTIATE_TEST_SUITE_P(
    Replies, DispatchTest,
    ::testing::Values(DispatchCase{"1", 1}, DispatchCase{"2", 2}, DispatchCase{"9", 9},
                      DispatchCase{"10", 10}, DispatchCase{"19", 19}, DispatchCase{"20", 20},
                      DispatchCase{"QUIT", 0}, DispatchCase{"Quit", 0}, DispatchCase{"quit", 0},
                      DispatchCase{"", 1}, DispatchCase{"21", 1}, DispatchCase{"0", 1},
                      DispatchCase{"01", 1}, DispatchCase{"Q", 1}, DispatchCase{"qUIT", 1},
                      DispatchCase{"QuIt", 1}, DispatchCase{"quiT", 1}, DispatchCase{"2 ", 1}));

class ClosingTest : public ::testing::TestWithParam<const char*> {};

// Whatever the closing reply, the program ends at once, the screen as it is.
TEST_P(ClosingTest, AnyReplyEndsTheProgram) {
  ScriptedPlatform platform;
  // The blanks around the reply must be gone before the dispatch, which compares exactly;
  // otherwise this would open recipe 1.
  platform.Type("  quit \r");
  platform.Type(std::string(GetParam()) + "\r");
  ASSERT_EQ(RunScript(platform), 0);
  const platform::ScreenShot& closing = platform.waits().back();
  EXPECT_EQ(closing.rows, ScreenFile("closing.txt"));
  EXPECT_EQ(closing.cursorRow, 10);
  EXPECT_EQ(closing.cursorColumn, 1);

  // The end differs from the closing screen only in the echoed reply. Index 9 is row 10, where the
  // cursor waited, and Enter then moves it to the start of row 11.
  platform::ScreenShot end = platform.Shot();
  expected::Rows left = ScreenFile("closing.txt");
  left.at(9) = GetParam();
  EXPECT_EQ(end.rows, left);
  EXPECT_EQ(end.cursorRow, 11);
  EXPECT_EQ(end.cursorColumn, 1);
  EXPECT_TRUE(platform.sleeps().empty());
  EXPECT_TRUE(platform.ended());
}

INSTANTIATE_TEST_SUITE_P(Replies, ClosingTest, ::testing::Values("", "x", "QUIT"));

// Redirected, the lines go to standard output and the display shows only
// the prompts and the typed replies.
TEST(RedirectedRunTest, StandardOutputGetsTheLinesWithCrLf) {
  ScriptedPlatform platform({.stdinIsConsole = false, .stdoutIsConsole = false});
  // The first line answers the menu and the empty one the closing screen.
  platform.SetStdin("QUIT\n\n");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.stdoutBytes(), expected::Lines(ScreenFile("menu.txt"), 17) +
                                        expected::Lines(ScreenFile("closing.txt"), 10));
  EXPECT_EQ(platform.RowText(1), "");
  EXPECT_EQ(platform.Shot().cursorRow, 2);
}

}  // namespace
}  // namespace zavelo::testing
