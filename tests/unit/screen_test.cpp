// The screen's own rules: where text lands, how a full row wraps, how the
// bottom of the text window scrolls, and lines sent to redirected output.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "console_hooks_stub.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::console {
namespace {

using platform::ScriptedPlatform;

// Drives a Screen over a scripted platform, then reads back what landed: row text, cursor, scroll
// count, standard output and printer bytes. Rows and columns count from 1. Screen is built from
// platform and hooks, so those two members must stay declared before it.
struct ScreenTest : ::testing::Test {
  ScriptedPlatform platform;
  NoHooks hooks;
  Screen screen{platform, hooks};
};

TEST_F(ScreenTest, ALineOfEightyOneCharactersWrapsItsLastOne) {
  screen.ClearScreen();
  // Characters 1 to 80 fill row 1 and the b goes to row 2; the line's end then moves the cursor to
  // row 3.
  screen.WriteLine(std::string(80, 'a') + "b");
  EXPECT_EQ(platform.RowText(1), std::string(80, 'a'));
  EXPECT_EQ(platform.RowText(2), "b");
  EXPECT_EQ(screen.cursor().row, 3);
  EXPECT_EQ(screen.cursor().column, 1);
}

TEST_F(ScreenTest, ALineOfExactlyEightyIsNotFollowedByABlankLine) {
  screen.ClearScreen();
  // The full row and the line's end together move down one row, not two; otherwise "next" would
  // land on row 3.
  screen.WriteLine(std::string(80, 'a'));
  screen.WriteLine("next");
  EXPECT_EQ(platform.RowText(2), "next");
}

TEST_F(ScreenTest, EndingRow24ScrollsRowsOneTo24AndLeavesRow25) {
  screen.ClearScreen();
  platform.Screen().Put(25, 1, 'z');
  for (int i = 1; i <= 25; ++i) screen.WriteLine("line " + std::to_string(i));
  EXPECT_EQ(platform.RowText(1), "line 3");
  EXPECT_EQ(platform.RowText(23), "line 25");
  EXPECT_EQ(platform.RowText(24), "");
  EXPECT_EQ(platform.RowText(25), "z");
  EXPECT_EQ(screen.cursor().row, 24);
  EXPECT_EQ(screen.scrolls(), 2);
}

TEST_F(ScreenTest, TheLongestPageLeavesTheCursorOnRow24WithoutScrolling) {
  screen.ClearScreen();
  for (int i = 1; i <= 22; ++i) screen.WriteLine("row " + std::to_string(i));
  EXPECT_EQ(screen.cursor().row, 23);
  // The reply sits on row 23, and ending it moves to row 24. After 23 lines it would sit on row
  // 24, and ending it would scroll the page.
  screen.Write("reply");
  screen.EndLine();
  EXPECT_EQ(screen.cursor().row, 24);
  EXPECT_EQ(platform.RowText(1), "row 1");
  EXPECT_EQ(screen.scrolls(), 0);
}

TEST_F(ScreenTest, ClearBlanksEveryRowAndHomesTheCursor) {
  screen.WriteLine("old");
  platform.Screen().Put(25, 80, 'x');
  screen.ClearScreen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(platform.RowText(row), "") << row;
  EXPECT_EQ(screen.cursor().row, 1);
  EXPECT_EQ(screen.cursor().column, 1);
}

TEST(RedirectedScreenTest, LinesGoToStandardOutputWithCrLfAndNeverWrap) {
  ScriptedPlatform platform({.stdoutIsConsole = false});
  NoHooks hooks;
  Screen screen(platform, hooks);
  screen.ClearScreen();
  screen.WriteLine("first");
  screen.WriteLine(std::string(90, 'x'));
  screen.WriteLine("");
  // Text without a line end goes to the screen even when lines are redirected. It lands on row 1
  // because the redirected lines did not move the cursor.
  screen.Write("prompt");
  EXPECT_EQ(platform.stdoutBytes(), "first\r\n" + std::string(90, 'x') + "\r\n\r\n");
  EXPECT_EQ(platform.RowText(1), "prompt");
}

TEST_F(ScreenTest, PrinterEchoGetsWhatIsWrittenWithCrLfAndNothingForAClear) {
  screen.WriteLine("not echoed");
  screen.SetPrinterEcho(true);
  // Echo is already on when the screen is cleared, so any byte the clear sent would show ahead of
  // "one".
  screen.ClearScreen();
  screen.WriteLine("one");
  screen.Write("two");
  screen.SetPrinterEcho(false);
  screen.WriteLine("three");
  EXPECT_TRUE(platform.printerOpened());
  // the job ends the line that echo left open
  EXPECT_EQ(platform.printerBytes(), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace zavelo::console
