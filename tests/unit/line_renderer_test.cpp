// Drawing as lines, for a terminal that cannot move the cursor: each frame
// sends only what was written since the last, row by row up to the cursor,
// and never what the terminal echoed itself.
#include "platform/linux/line_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace zavelo::platform {
namespace {

class LineRendererTest : public ::testing::Test {
 protected:
  // Text at the cursor, as the console writes it.
  void Write(std::string_view text) {
    for (char c : text) {
      screen.Put(screen.cursorRow(), screen.cursorColumn(), c);
      screen.SetCursor(screen.cursorRow(), screen.cursorColumn() + 1);
    }
  }
  void EndLine() {
    if (screen.cursorRow() == 24) {
      screen.ScrollUp(1, 24);
      screen.SetCursor(24, 1);
    } else {
      screen.SetCursor(screen.cursorRow() + 1, 1);
    }
  }
  std::string Frame() {
    std::string out;
    renderer.Frame(screen, out);
    return out;
  }

  TextScreen screen;
  LineRenderer renderer;
};

TEST_F(LineRendererTest, SendsEachThingOnceUpToTheCursor) {
  Write("Your Selection > ? ");
  EXPECT_EQ(Frame(), "Your Selection > ? ");
  EXPECT_EQ(Frame(), "");
  Write("7");
  EndLine();
  Write("next");
  EXPECT_EQ(Frame(), "7\r\nnext");
}

TEST_F(LineRendererTest, WhatTheTerminalEchoedIsNotSentAgain) {
  Write("Your Selection > ? ");
  Frame();
  Write("5,6");  // typed at the terminal, which echoed it and its line end
  renderer.Echoed(screen);
  EndLine();
  EndLine();
  Write("Redo from start");
  EndLine();
  Write("Your Selection > ? ");
  EXPECT_EQ(Frame(), "\r\nRedo from start\r\nYour Selection > ? ");
  EXPECT_FALSE(renderer.atLineStart());
}

TEST_F(LineRendererTest, AnEmptyReplyEchoedIsOnlyItsLineEnd) {
  Frame();  // an empty prompt at the start of a row
  renderer.Echoed(screen);
  EndLine();
  Write("Thank you");
  EXPECT_EQ(Frame(), "Thank you");
}

TEST_F(LineRendererTest, AClearedScreenStartsOnANewLine) {
  Write("*Break*");
  Frame();
  screen.Blank();
  screen.SetCursor(1, 1);
  Write("Your Selection > ? ");
  EXPECT_EQ(Frame(), "\r\nYour Selection > ? ");
  std::string end;
  renderer.Finish(end);
  EXPECT_EQ(end, "\r\n");
  renderer.Finish(end);
  EXPECT_EQ(end, "\r\n") << "a line ended twice";
}

TEST_F(LineRendererTest, RowsThatScrollAwayAreNotSentTwice) {
  std::string sent;
  std::string all;
  for (int row = 1; row <= 30; ++row) {
    Write("row " + std::to_string(row));
    EndLine();
    all += "row " + std::to_string(row) + "\r\n";
    if (row % 7 == 0) sent += Frame();
  }
  sent += Frame();
  EXPECT_EQ(sent, all);
}

// The row being sent (a prompt, up to the cursor) scrolls away before the
// next frame, with more rows after it than the screen holds: the rows then
// on the screen follow on lines of their own, each from its first cell.
TEST_F(LineRendererTest, ARowPartlySentThatScrollsAwayEndsItsLine) {
  Write("Your Selection > ");
  std::string sent = Frame();
  std::string all = "Your Selection > \r\n";
  EndLine();
  for (int row = 1; row <= 30; ++row) {
    Write("row " + std::to_string(row));
    EndLine();
    if (row >= 8) all += "row " + std::to_string(row) + "\r\n";  // rows 1 to 7 scrolled away unsent
  }
  sent += Frame();
  EXPECT_EQ(sent, all);
}

}  // namespace
}  // namespace zavelo::platform
