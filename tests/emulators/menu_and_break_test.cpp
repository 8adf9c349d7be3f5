// The program in each real terminal emulator: the menu as it is drawn, and
// the break key, after which one key ends the program with the terminal as
// it was found.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e.h"
#include "emulator_window.h"

namespace zavelo::emulators {
namespace {

e2e::Rows Menu() {
  std::istringstream lines(e2e::Expected("menu.txt"));
  e2e::Rows rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

// All 25 rows have to match, and those past the end of the expected ones must be empty: with 20
// rows given, rows 21 to 25 are compared with "".
bool Shows(const VtEmulator& screen, const e2e::Rows& rows) {
  for (int row = 1; row <= 25; ++row) {
    std::size_t at = static_cast<std::size_t>(row - 1);
    if (screen.Row(row) != (at < rows.size() ? rows[at] : "")) return false;
  }
  return true;
}

// The same, as the emulator writes its screen: all 25 rows.
e2e::Rows Padded(e2e::Rows rows) {
  // The added rows are empty strings, which is what blank lines of the screen file become once
  // their trailing blanks are cut.
  rows.resize(25);
  return rows;
}

// The fixture holds nothing: each test opens a window of its own, so no run sees the state another
// left.
class EmulatorTest : public ::testing::TestWithParam<Emulator> {};

TEST_P(EmulatorTest, ShowsTheMenuWithTheCursorAfterThePrompt) {
  EmulatorWindow window(GetParam(), e2e::Binary());
  e2e::Rows menu = Menu();
  ASSERT_TRUE(window.WaitFor([&](const VtEmulator& screen) { return Shows(screen, menu); }))
      << window.Dump();
  VtEmulator screen = window.Replay();
  EXPECT_EQ(screen.row(), 17);
  // The prompt on row 17 is 18 characters long, so column 20 leaves one blank after its question
  // mark.
  EXPECT_EQ(screen.column(), 20);
  EXPECT_EQ(window.Term(), GetParam().term);
  if (GetParam().showsOwnScreen) {
    auto own = window.OwnScreen([&](const e2e::Rows& rows) { return rows == Padded(menu); });
    ASSERT_TRUE(own) << GetParam().name << " wrote no screen";
    EXPECT_EQ(*own, Padded(menu)) << "the emulator's own screen differs";
  }
}

TEST_P(EmulatorTest, BreakThenAKeyEndsWithTheTerminalAsFound) {
  EmulatorWindow window(GetParam(), e2e::Binary());
  // The break key is sent only once the prompt is drawn and the cursor stands behind it, so that
  // it meets the program at its prompt.
  ASSERT_TRUE(window.WaitFor([](const VtEmulator& screen) {
    return screen.Row(17) == "Your Selection > ?" && screen.column() == 20;
  })) << window.Dump();
  window.Keys({"ctrl+backslash"});
  ASSERT_TRUE(window.WaitFor([](const VtEmulator& screen) {
    return screen.Row(17) == "Your Selection > ? *Break*" &&
           screen.Row(18) == "Hit any key to return to system";
  })) << window.Dump();
  // The break alone must not end the program, which still has to wait for a key.
  EXPECT_FALSE(window.Ended());
  window.PressUntilEnded("x");
  // Status waits for the end, so it comes before the checks of what the run left behind.
  EXPECT_EQ(window.Status(), 0) << window.Dump();
  EXPECT_TRUE(window.TerminalAsFound());
  EXPECT_FALSE(window.Replay().keypadTransmit()) << "keypad-transmit mode left on";
  EXPECT_EQ(window.Stderr(), "*Break*\n");
}

INSTANTIATE_TEST_SUITE_P(Emulators, EmulatorTest, ::testing::ValuesIn(Emulators()),
                         [](const ::testing::TestParamInfo<Emulator>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zavelo::emulators
