// Each editing key at the menu reply, pressed in each real terminal
// emulator, with the reply read back from what the program drew.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "e2e.h"
#include "emulator_window.h"

namespace zavelo::emulators {
namespace {

constexpr const char* kPrompt = "Your Selection > ? ";
constexpr int kReplyRow = 17;

struct EditingKey {
  const char* name;  // in the test's name
  const char* key;   // xdotool's name for it
  const char* line;  // the reply after the key and the marker X
  int column;        // the cursor's column after them
  int bells;
};

void PrintTo(const EditingKey& key, std::ostream* out) { *out << key.name; }

// Every row starts from "abc def ghi" with the cursor on the f (column 26:
// the reply starts in column 20), in overwrite mode; then the key, then X.
constexpr EditingKey kEditingKeys[] = {
    {"Home", "Home", "Xbc def ghi", 21, 0},
    {"End", "End", "abc def ghiX", 32, 0},
    {"Left", "Left", "abc dXf ghi", 26, 0},
    {"Right", "Right", "abc defXghi", 28, 0},
    {"CtrlLeft", "ctrl+Left", "abc Xef ghi", 25, 0},
    {"CtrlRight", "ctrl+Right", "abc def Xhi", 29, 0},
    {"CtrlEnd", "ctrl+End", "abc deX", 27, 0},
    {"Insert", "Insert", "abc deXf ghi", 27, 0},
    {"Delete", "Delete", "abc deXghi", 27, 0},
    {"Backspace", "BackSpace", "abc dX ghi", 26, 0},
    {"Esc", "Escape", "X", 21, 0},
    {"Tab", "Tab", "abc de  Xhi", 29, 0},
    {"Up", "Up", "abc deX ghi", 27, 1},
    {"F1", "F1", "abc deX ghi", 27, 0},
};

// The reply row as the screen model gives it, without trailing blanks.
std::string ReplyRow(const std::string& line) {
  std::string row = kPrompt + line;
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

auto ReplyIs(const std::string& line, int column) {
  return [=](const VtEmulator& screen) {
    return screen.Row(kReplyRow) == ReplyRow(line) && screen.row() == kReplyRow &&
           screen.column() == column;
  };
}

class EditingKeyTest : public ::testing::TestWithParam<std::tuple<Emulator, EditingKey>> {};

TEST_P(EditingKeyTest, AtTheMenuReply) {
  const auto& [emulator, key] = GetParam();
  EmulatorWindow window(emulator, e2e::Binary());
  ASSERT_TRUE(window.WaitFor(ReplyIs("", 20))) << window.Dump();
  window.Type("abc def ghi");
  window.Keys({"Left", "Left", "Left", "Left", "Left"});
  ASSERT_TRUE(window.WaitFor(ReplyIs("abc def ghi", 26))) << window.Dump();

  window.Keys({key.key, "X"}, EmulatorWindow::kSlowKeyDelayMs);
  // Once the marker shows, every key before it has been read; a moment more
  // lets a frame written in pieces arrive whole.
  ASSERT_TRUE(window.WaitFor([](const VtEmulator& screen) {
    return screen.Row(kReplyRow).find('X') != std::string::npos;
  })) << "the marker never showed\n"
      << window.Dump();
  window.WaitFor(ReplyIs(key.line, key.column), std::chrono::milliseconds(500));

  VtEmulator screen = window.Replay();
  EXPECT_EQ(screen.Row(kReplyRow), ReplyRow(key.line)) << window.Dump();
  EXPECT_EQ(screen.row(), kReplyRow);
  EXPECT_EQ(screen.column(), key.column);
  EXPECT_EQ(screen.bells, key.bells);
  if (emulator.showsOwnScreen) {
    auto own = window.OwnScreen(
        [&](const e2e::Rows& rows) { return rows[kReplyRow - 1] == screen.Row(kReplyRow); });
    ASSERT_TRUE(own) << emulator.name << " wrote no screen";
    EXPECT_EQ((*own)[kReplyRow - 1], screen.Row(kReplyRow)) << "the emulator's own screen differs";
  }
}

std::string TestName(const ::testing::TestParamInfo<EditingKeyTest::ParamType>& info) {
  return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Emulators, EditingKeyTest,
                         ::testing::Combine(::testing::ValuesIn(Emulators()),
                                            ::testing::ValuesIn(kEditingKeys)),
                         TestName);

}  // namespace
}  // namespace zavelo::emulators
