// The screen writer's rules: where text lands, how a full row wraps, how the
// bottom of the text window scrolls, lines sent to redirected output, and
// what printer echo is fed.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_writer.h"
#include "console_hooks_stub.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::console {
namespace {

using platform::ScriptedPlatform;

// Exercises ScreenWriter together with the PrinterEcho it feeds, on a scripted platform that
// records the results. Written text lands on the platform's rows, except that whole lines go to
// standard output when that is redirected, and echo copies it to the printer while switched on.
// Echo is switched on the PrinterEcho object, not on the writer, so a test must switch the one its
// writer was built with. Each member is built from those above it, so their order matters.
struct ScreenWriterTest : ::testing::Test {
  ScriptedPlatform platform;
  NoHooks hooks;
  PrinterEcho printer{platform, hooks};
  ScreenWriter writer{platform, printer};
};

TEST_F(ScreenWriterTest, ALineOfEightyOneCharactersWrapsItsLastOne) {
  writer.ClearScreen();
  // Only the 81st character wraps: it takes row 2, and the line's end puts the cursor at row 3,
  // column 1.
  writer.WriteLine(std::string(80, 'a') + "b");
  EXPECT_EQ(platform.RowText(1), std::string(80, 'a'));
  EXPECT_EQ(platform.RowText(2), "b");
  EXPECT_EQ(writer.cursor().row, 3);
  EXPECT_EQ(writer.cursor().column, 1);
}

TEST_F(ScreenWriterTest, ALineOfExactlyEightyIsNotFollowedByABlankLine) {
  writer.ClearScreen();
  writer.WriteLine(std::string(80, 'a'));
  // This line shows where the cursor really was: a wrap made at once after column 80, plus the
  // line's end, would have put it on row 3.
  writer.WriteLine("next");
  EXPECT_EQ(platform.RowText(2), "next");
}

TEST_F(ScreenWriterTest, EndingRow24ScrollsRowsOneTo24AndLeavesRow25) {
  writer.ClearScreen();
  // Row 25 lies below the scrolling rows; the mark must survive both scrolls.
  platform.Screen().Put(25, 1, 'z');
  for (int i = 1; i <= 25; ++i) writer.WriteLine("line " + std::to_string(i));
  EXPECT_EQ(platform.RowText(1), "line 3");
  EXPECT_EQ(platform.RowText(23), "line 25");
  EXPECT_EQ(platform.RowText(24), "");
  EXPECT_EQ(platform.RowText(25), "z");
  EXPECT_EQ(writer.cursor().row, 24);
  EXPECT_EQ(writer.scrolls(), 2);
}

TEST_F(ScreenWriterTest, TheLongestPageLeavesTheCursorOnRow24WithoutScrolling) {
  writer.ClearScreen();
  // 22 lines are the most that leave room for a reply: it is typed on row 23 and its end reaches
  // row 24, the last row before scrolling starts.
  for (int i = 1; i <= 22; ++i) writer.WriteLine("row " + std::to_string(i));
  EXPECT_EQ(writer.cursor().row, 23);
  writer.Write("reply");
  writer.EndLine();
  EXPECT_EQ(writer.cursor().row, 24);
  EXPECT_EQ(platform.RowText(1), "row 1");
  EXPECT_EQ(writer.scrolls(), 0);
}

TEST_F(ScreenWriterTest, ClearBlanksEveryRowAndHomesTheCursor) {
  writer.WriteLine("old");
  // The last cell of the last row is marked, since scrolling never touches row 25 and only the
  // clear can blank it.
  platform.Screen().Put(25, 80, 'x');
  writer.ClearScreen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(platform.RowText(row), "") << row;
  EXPECT_EQ(writer.cursor().row, 1);
  EXPECT_EQ(writer.cursor().column, 1);
}

TEST(RedirectedScreenWriterTest, LinesGoToStandardOutputWithCrLfAndNeverWrap) {
  ScriptedPlatform platform({.stdoutIsConsole = false});
  NoHooks hooks;
  PrinterEcho printer(platform, hooks);
  ScreenWriter writer(platform, printer);
  writer.ClearScreen();
  writer.WriteLine("first");
  // 90 characters are more than a row holds, yet they must reach standard output with no break
  // after the 80th.
  writer.WriteLine(std::string(90, 'x'));
  writer.WriteLine("");
  writer.Write("prompt");
  EXPECT_EQ(platform.stdoutBytes(), "first\r\n" + std::string(90, 'x') + "\r\n\r\n");
  EXPECT_EQ(platform.RowText(1), "prompt");
}

TEST_F(ScreenWriterTest, PrinterEchoGetsWhatIsWrittenWithCrLfAndNothingForAClear) {
  writer.WriteLine("not echoed");
  printer.Switch(true);
  writer.ClearScreen();
  writer.WriteLine("one");
  writer.Write("two");
  // Echo goes off while "two" is still an open line, and "three" comes too late to be printed.
  printer.Switch(false);
  writer.WriteLine("three");
  EXPECT_TRUE(platform.printerOpened());
  // the job ends the line that echo left open
  EXPECT_EQ(platform.printerBytes(), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace zavelo::console
