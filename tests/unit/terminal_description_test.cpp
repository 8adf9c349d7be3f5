// The terminal descriptions in common use, as the system's terminfo library
// gives them: every key string each describes for keypad-transmit mode (and
// outside it: most give the same) decodes to its key, with the description
// read as the program reads it, and with the decoder's own table alone, which
// serves where a description is missing. The keypad-transmit strings are
// the description's.
#include "platform/linux/terminal_description.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

// The terminfo library's own calls, read here apart from the program's way
// of reading (X/Open Curses).
extern "C" {
struct TestTerminal;
int setupterm(const char* name, int fd, int* error);
char* tigetstr(const char* capability);
TestTerminal* set_curterm(TestTerminal* terminal);
int del_curterm(TestTerminal* terminal);
}

namespace zavelo::platform {
namespace {

struct Capability {
  const char* name;
  Key key;
};

Key F(int n) { return {KeyCode::Function, static_cast<std::uint8_t>(n)}; }

const Capability kKeys[] = {
    {"khome", {KeyCode::Home}},      {"kend", {KeyCode::End}},         {"kich1", {KeyCode::Insert}},
    {"kdch1", {KeyCode::Delete}},    {"kpp", {KeyCode::PageUp}},       {"knp", {KeyCode::PageDown}},
    {"kcuu1", {KeyCode::Up}},        {"kcud1", {KeyCode::Down}},       {"kcub1", {KeyCode::Left}},
    {"kcuf1", {KeyCode::Right}},     {"kLFT5", {KeyCode::CtrlLeft}},   {"kRIT5", {KeyCode::CtrlRight}},
    {"kEND5", {KeyCode::CtrlEnd}},   {"kbs", {KeyCode::Backspace}},    {"kf1", F(1)},
    {"kf2", F(2)},                   {"kf3", F(3)},                    {"kf4", F(4)},
    {"kf5", F(5)},                   {"kf6", F(6)},                    {"kf7", F(7)},
    {"kf8", F(8)},                   {"kf9", F(9)},                    {"kf10", F(10)},
    {"kf11", F(11)},                 {"kf12", F(12)},
};

struct Entry {
  std::vector<std::pair<std::string, std::string>> strings;  // capability, string
  std::optional<std::string> keypadOn;
  std::optional<std::string> keypadOff;
};

std::optional<std::string> Read(const char* capability) {
  const char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string(value);
}

// The entry's strings, or none if the library does not know the name.
std::optional<Entry> ReadEntry(const char* name) {
  int error = 0;
  if (setupterm(name, -1, &error) != 0) return std::nullopt;
  Entry entry;
  for (const Capability& capability : kKeys) {
    if (std::optional<std::string> bytes = Read(capability.name)) entry.strings.emplace_back(capability.name, *bytes);
  }
  entry.keypadOn = Read("smkx");
  entry.keypadOff = Read("rmkx");
  del_curterm(set_curterm(nullptr));
  return entry;
}

Key KeyOf(const std::string& capability) {
  for (const Capability& known : kKeys) {
    if (capability == known.name) return known.key;
  }
  return {KeyCode::EndOfInput};
}

std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (Key key : keys) text += "[" + std::to_string(static_cast<int>(key.code)) + ":" + std::to_string(key.value) + "]";
  return text;
}

std::vector<Key> Decode(KeyDecoder& decoder, const std::string& bytes) {
  std::vector<Key> keys;
  decoder.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), keys);
  return keys;
}

class TerminfoEntryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminfoEntryTest, EveryKeyStringDecodesToItsKey) {
  std::optional<Entry> entry = ReadEntry(GetParam());
  ASSERT_TRUE(entry) << "no terminfo entry " << GetParam() << ": tools/install-test-deps installs them";
  ASSERT_FALSE(entry->strings.empty());
  TerminalDescription description = ReadTerminalDescription(GetParam());
  for (const auto& [capability, bytes] : entry->strings) {
    KeyDecoder described;
    described.UseKeyStrings(description.keys);
    KeyDecoder own;
    std::string want = Describe({KeyOf(capability)});
    EXPECT_EQ(Describe(Decode(described, bytes)), want) << capability << " with the description";
    EXPECT_EQ(Describe(Decode(own, bytes)), want) << capability << " with the decoder's own table";
  }
  if (entry->keypadOn && entry->keypadOff) {
    EXPECT_EQ(description.keypadOn, *entry->keypadOn);
    EXPECT_EQ(description.keypadOff, *entry->keypadOff);
  } else {
    EXPECT_EQ(description.keypadOn, "") << "a mode that cannot be undone is switched on";
  }
}

INSTANTIATE_TEST_SUITE_P(CommonTerminals, TerminfoEntryTest,
                         ::testing::Values("xterm-256color", "screen", "tmux", "linux", "rxvt-unicode",
                                           "st-256color", "alacritty", "xterm-kitty", "putty", "vt220"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// No name, or one no description has: no keys and no keypad-transmit mode,
// the decoder's own table alone.
TEST(TerminalDescriptionTest, NoneForNoNameOrAnUnknownOne) {
  for (const char* name : {static_cast<const char*>(nullptr), "", "no-such-terminal-type"}) {
    TerminalDescription description = ReadTerminalDescription(name);
    EXPECT_TRUE(description.keys.empty()) << (name ? name : "(none)");
    EXPECT_EQ(description.keypadOn, "");
    EXPECT_EQ(description.keypadOff, "");
  }
}

}  // namespace
}  // namespace zavelo::platform
