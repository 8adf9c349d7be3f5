// Each editing key at the menu reply, pressed in each real terminal
// emulator, with the reply read back from what the program drew.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "e2e.h"
#include "emulator_window.h"

namespace zavelo::emulators {
namespace {

constexpr const char* kPrompt = "Your Selection > ? ";
constexpr int kReplyRow = 17;

struct EditingKey {
  std::string name;  // in the test's name
  std::string key;   // xdotool's name for it
  std::string line;  // the reply after the key and the marker X
  int column;        // the cursor's column after them
  int bells;
};

void PrintTo(const EditingKey& key, std::ostream* out) { *out << key.name; }

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The table every emulator shares, the browser's too: editing_keys.txt, one
// key a row, its fields between bars.
std::vector<EditingKey> EditingKeys() {
  const std::string path = std::string(ZAVELO_EMULATORS_DIR) + "/editing_keys.txt";
  std::istringstream lines(e2e::ReadFile(path));
  std::vector<EditingKey> keys;
  for (std::string line; std::getline(lines, line);) {
    if (Trimmed(line).empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '|');) fields.push_back(Trimmed(field));
    if (fields.size() != 6) throw std::runtime_error(path + ": not six fields: " + line);
    keys.push_back({fields[0], fields[1], fields[3], std::stoi(fields[4]), std::stoi(fields[5])});
  }
  if (keys.empty()) throw std::runtime_error(path + ": no keys");
  return keys;
}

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
                                            ::testing::ValuesIn(EditingKeys())),
                         TestName);

}  // namespace
}  // namespace zavelo::emulators
