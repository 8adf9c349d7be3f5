// The terminal descriptions in common use, as the system's terminfo library
// gives them: every key string each describes for keypad-transmit mode (and
// outside it: most give the same) decodes to its key, with the description
// read as the program reads it, and with the decoder's own table alone, which
// serves where a description is missing; a modified key described with a
// plain key's string (as some releases describe putty) decodes to the plain
// key. The keypad-transmit strings are the description's. And descriptions
// made for the test with tic, for the modified keys' strings.
#include "platform/linux/terminal_description.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

bool IsModified(Key key) {
  return key.code == KeyCode::CtrlLeft || key.code == KeyCode::CtrlRight || key.code == KeyCode::CtrlEnd;
}

// The strings every terminal's plain cursor keys send, in one mode or the
// other: a description giving one of them to a modified key is wrong for
// that terminal in the other mode.
std::optional<Key> PlainKeySending(const std::string& bytes) {
  const std::pair<const char*, Key> kPlain[] = {
      {"\x1b[A", {KeyCode::Up}},    {"\x1b[B", {KeyCode::Down}},  {"\x1b[C", {KeyCode::Right}},
      {"\x1b[D", {KeyCode::Left}},  {"\x1bOA", {KeyCode::Up}},    {"\x1bOB", {KeyCode::Down}},
      {"\x1bOC", {KeyCode::Right}}, {"\x1bOD", {KeyCode::Left}},  {"\x1b[H", {KeyCode::Home}},
      {"\x1b[F", {KeyCode::End}},   {"\x1bOH", {KeyCode::Home}},  {"\x1bOF", {KeyCode::End}},
  };
  for (const auto& [string, key] : kPlain) {
    if (bytes == string) return key;
  }
  return std::nullopt;
}

// The key a capability's string must decode to: its own, or, for a
// modified key given a plain key's string, the plain key.
Key ExpectedKey(const Entry& entry, const std::string& capability, const std::string& bytes) {
  Key key = KeyOf(capability);
  if (!IsModified(key)) return key;
  for (const auto& [other, otherBytes] : entry.strings) {
    if (otherBytes == bytes && !IsModified(KeyOf(other))) return KeyOf(other);
  }
  return PlainKeySending(bytes).value_or(key);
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
    std::string want = Describe({ExpectedKey(*entry, capability, bytes)});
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

// Descriptions compiled with tic into a folder of the test's own, found
// through $TERMINFO, each with strings for the modified keys: a modified key
// whose string is a plain key's (the description's, or the decoder's own) is
// not taken from the description and the plain key keeps the string; one
// with a string of its own is taken.
class MadeDescriptionTest : public ::testing::Test {
 protected:
  MadeDescriptionTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavelo-made-terminfo-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    setenv("TERMINFO", folder_.c_str(), 1);
  }
  ~MadeDescriptionTest() override {
    unsetenv("TERMINFO");
    std::filesystem::remove_all(folder_);
  }
  // Compiles "name|made for a test, <capabilities>" into the folder.
  void Make(const std::string& name, const std::string& capabilities) {
    std::filesystem::path source = folder_ / (name + ".src");
    std::ofstream(source) << name << "|made for a test,\n\t" << capabilities << "\n";
    std::string command = "tic -x -o '" + folder_.string() + "' '" + source.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::filesystem::path folder_;
};

TEST_F(MadeDescriptionTest, ModifiedKeyWithAPlainKeysStringIsLeftOut) {
  struct Case {
    const char* name;
    const char* capabilities;
    std::vector<std::pair<std::string, Key>> decoded;  // bytes, the key they decode to
    std::vector<KeyCode> leftOut;                      // keys not taken from the description
  };
  const Case kCases[] = {
      {"zv-same-as-described",
       "kcub1=\\E[D, kcuf1=\\E[C, kLFT5=\\E[D, kRIT5=\\E[C, kEND5=\\E[1;5F,",
       {{"\x1b[D", {KeyCode::Left}}, {"\x1b[C", {KeyCode::Right}}, {"\x1b[1;5F", {KeyCode::CtrlEnd}}},
       {KeyCode::CtrlLeft, KeyCode::CtrlRight}},
      // putty's shape: the arrows described in keypad-transmit mode, the
      // modified arrows with the plain arrows' strings outside it.
      {"zv-same-as-own",
       "kcub1=\\EOD, kcuf1=\\EOC, kLFT5=\\E[D, kRIT5=\\E[C, smkx=\\E[?1h\\E=, rmkx=\\E[?1l\\E>,",
       {{"\x1b[D", {KeyCode::Left}}, {"\x1bOD", {KeyCode::Left}}, {"\x1b[C", {KeyCode::Right}},
        {"\x1bOC", {KeyCode::Right}}},
       {KeyCode::CtrlLeft, KeyCode::CtrlRight}},
      {"zv-end-as-own", "kend=\\E[4~, kEND5=\\E[F,", {{"\x1b[F", {KeyCode::End}}, {"\x1b[4~", {KeyCode::End}}},
       {KeyCode::CtrlEnd}},
      {"zv-own-strings",
       "kcub1=\\E[D, kcuf1=\\E[C, kLFT5=\\E[1;5D, kRIT5=\\EOc, kEND5=\\E[8^,",
       {{"\x1b[D", {KeyCode::Left}}, {"\x1b[1;5D", {KeyCode::CtrlLeft}}, {"\x1bOc", {KeyCode::CtrlRight}},
        {"\x1b[8^", {KeyCode::CtrlEnd}}},
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Make(c.name, c.capabilities));
    TerminalDescription description = ReadTerminalDescription(c.name);
    ASSERT_FALSE(description.keys.empty()) << "tic's description was not read";
    for (const auto& [bytes, key] : c.decoded) {
      KeyDecoder decoder;
      decoder.UseKeyStrings(description.keys);
      EXPECT_EQ(Describe(Decode(decoder, bytes)), Describe({key})) << bytes.substr(1);
    }
    for (KeyCode code : c.leftOut) {
      for (const KeyString& string : description.keys) {
        EXPECT_NE(string.key.code, code) << "taken from the description: " << string.bytes.substr(1);
      }
    }
  }
}

}  // namespace
}  // namespace zavelo::platform
