// The renderer: the terminal, after each frame, shows exactly the screen
// (clipped to its size), without ever wrapping or scrolling by itself, and
// only what changed is sent.
#include "platform/linux/renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "expected_screens.h"
#include "vt_emulator.h"

namespace zavelo::platform {
namespace {

using testing::VtEmulator;

void Write(TextScreen& screen, int row, int column, std::string_view text) {
  for (char c : text) screen.Put(row, column++, c);
}

class RendererTest : public ::testing::Test {
 protected:
  std::string Frame() {
    std::string out;
    renderer.Frame(screen, out);
    terminal.Feed(out);
    return out;
  }

  // The terminal shows the screen, cut to the terminal's size.
  void ExpectShown(int rows = 25, int columns = 80) {
    for (int row = 1; row <= std::min(rows, 25); ++row) {
      std::string want(screen.Row(row).substr(0, std::min(columns, 80)));
      want = want.substr(0, want.find_last_not_of(' ') + 1);
      EXPECT_EQ(terminal.Row(row), want) << "row " << row;
    }
    EXPECT_EQ(terminal.row(), std::min(screen.cursorRow(), rows));
    EXPECT_EQ(terminal.column(), std::min({screen.cursorColumn(), columns, 80}));
    EXPECT_EQ(terminal.cursorVisible(), screen.cursorVisible());
    EXPECT_TRUE(terminal.faults.empty()) << terminal.faults.front();
  }

  TextScreen screen;
  Renderer renderer;
  VtEmulator terminal{30, 100};
};

// The menu costs no more than its text, a line end per row, one clear, the
// prompt and the two cursor switches.
TEST_F(RendererTest, TheMenuCostsLittleMoreThanItsText) {
  screen.Blank();
  std::size_t floor = std::string_view("\x1b[H\x1b[2J").size();
  expected::Rows menu = expected::ScreenFile("menu.txt");
  for (int row = 1; row <= 16; ++row) {
    Write(screen, row, 1, menu.at(row - 1));
    floor += menu.at(row - 1).size() + 2;
  }
  Write(screen, 17, 1, "Your Selection > ? ");
  floor += std::string_view("Your Selection > ? ").size();
  screen.SetCursor(17, 20);
  screen.SetCursorVisible(true);
  std::size_t cursorSwitches = std::string_view("\x1b[?25l\x1b[?25h").size();
  EXPECT_LE(Frame().size(), floor + cursorSwitches);
  ExpectShown();
}

// Typing at a prompt: a key echoed is one byte, and one erased again is a
// step back and an erase to the end of the row.
TEST_F(RendererTest, AKeyEchoedOrErasedCostsAFewBytes) {
  screen.Blank();
  Write(screen, 17, 1, "Your Selection > ? ");
  screen.SetCursor(17, 20);
  screen.SetCursorVisible(true);
  Frame();
  screen.Put(17, 20, '7');
  screen.SetCursor(17, 21);
  EXPECT_EQ(Frame(), "7");
  EXPECT_EQ(Frame(), "");
  ExpectShown();
  screen.Put(17, 20, ' ');
  screen.SetCursor(17, 20);
  EXPECT_EQ(Frame(), "\b\x1b[K");
  ExpectShown();
}

TEST_F(RendererTest, TrailingBlanksAreNotSentAndShortenedRowsAreErased) {
  screen.Blank();
  Write(screen, 3, 1, "abcdef      ");
  Frame();
  Write(screen, 3, 4, "   ");
  std::string out = Frame();
  EXPECT_EQ(out.find("   "), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[K"), std::string::npos) << out;
  ExpectShown();
}

// Several rounds of changes, each checked on the terminal after its frame.
TEST_F(RendererTest, FollowsEveryKindOfChange) {
  screen.Blank();
  for (int row = 1; row <= 24; ++row) Write(screen, row, 1, "row " + std::to_string(row) + std::string(60, '.'));
  Write(screen, 25, 1, std::string(80, '#'));
  Frame();
  ExpectShown();

  screen.ScrollUp(1, 24);
  Frame();
  ExpectShown();

  Write(screen, 10, 40, "middle");
  Write(screen, 10, 75, "edge!");
  Write(screen, 11, 1, std::string(80, ' '));
  screen.SetCursor(11, 81);
  screen.SetCursorVisible(true);
  Frame();
  ExpectShown();

  screen.Blank();
  Write(screen, 1, 1, "after a clear");
  screen.SetCursorVisible(false);
  Frame();
  ExpectShown();
}

TEST_F(RendererTest, ASmallTerminalIsClippedAndRedrawnWhenItGrows) {
  screen.Blank();
  for (int row = 1; row <= 25; ++row) Write(screen, row, 1, std::string(80, 'a' + row % 26));
  screen.SetCursor(23, 70);
  Frame();

  VtEmulator small(20, 60);
  small.Feed("\x1b[?25l");  // the same terminal, only smaller
  terminal = small;
  renderer.Resize(20, 60);
  Frame();
  ExpectShown(20, 60);

  VtEmulator large(25, 80);
  large.Feed("\x1b[?25l");
  terminal = large;
  renderer.Resize(25, 80);
  Frame();
  ExpectShown(25, 80);
}

// The notice stands over the top row, clipped like it, while the screen
// changes under it; once gone, the row shows the screen again.
TEST_F(RendererTest, ANoticeStandsOverTheTopRowUntilItGoes) {
  screen.Blank();
  Write(screen, 1, 1, "TITLE");
  Write(screen, 2, 1, "second");
  Frame();
  VtEmulator small(20, 30);
  terminal = small;
  renderer.Resize(20, 30);
  renderer.SetNotice("needs a terminal of 80x24 or more; this one is 30x20");
  Frame();
  EXPECT_EQ(terminal.Row(1), "needs a terminal of 80x24 or m");
  EXPECT_EQ(terminal.Row(2), "second");
  Write(screen, 1, 1, "OTHER");
  Write(screen, 2, 1, "changed");
  Frame();
  EXPECT_EQ(terminal.Row(1), "needs a terminal of 80x24 or m");
  EXPECT_EQ(terminal.Row(2), "changed");
  renderer.SetNotice("");
  Frame();
  EXPECT_EQ(terminal.Row(1), "OTHER");
  EXPECT_TRUE(terminal.faults.empty()) << terminal.faults.front();
}

// Whatever attribute the terminal was left in, by the shell before the start
// or while the program was stopped, the screen is drawn in the terminal's
// default one: at the first frame, after a stop, after a resize.
TEST_F(RendererTest, DrawsInTheDefaultAttributeWhateverTheTerminalWasLeftIn) {
  terminal.Feed("\x1b[44;33m");
  screen.Blank();
  Write(screen, 1, 1, "first");
  Frame();
  ExpectShown();
  terminal.Feed("\x1b[7;31m");
  renderer.Invalidate();
  Frame();
  ExpectShown();
  terminal.Feed("\x1b[1m");
  renderer.Resize(25, 80);
  Write(screen, 2, 1, "resized");
  Frame();
  ExpectShown();
}

TEST_F(RendererTest, InvalidateDrawsEverythingAgain) {
  screen.Blank();
  Write(screen, 5, 5, "kept");
  Frame();
  terminal.Feed("\x1b[2J");
  renderer.Invalidate();
  Frame();
  ExpectShown();
}

}  // namespace
}  // namespace zavelo::platform
