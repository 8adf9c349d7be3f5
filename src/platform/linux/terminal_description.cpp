#include "platform/linux/terminal_description.h"

#include <dlfcn.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zavelo::platform {

namespace {

struct TerminalData;  // the library's TERMINAL, never looked into

// The terminfo library's calls this reads with (X/Open Curses).
struct TerminfoCalls {
  int (*setupterm)(const char* name, int fd, int* error);
  char* (*tigetstr)(const char* capability);
  TerminalData* (*set_curterm)(TerminalData* terminal);
  int (*del_curterm)(TerminalData* terminal);
};

#ifdef ZAVELO_TERMINFO_LINKED

// A fully static program has the library linked in.
extern "C" {
int setupterm(const char* name, int fd, int* error);
char* tigetstr(const char* capability);
TerminalData* set_curterm(TerminalData* terminal);
int del_curterm(TerminalData* terminal);
}

std::optional<TerminfoCalls> LoadTerminfo() {
  return TerminfoCalls{&setupterm, &tigetstr, &set_curterm, &del_curterm};
}

#else

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  void* address = dlsym(library, name);
  call = reinterpret_cast<Call>(address);
  return address != nullptr;
}

// The library is loaded when the description is first wanted, not with the
// program: the loader then has one library less to map and bind before the
// first screen. It stays loaded; it holds the little it keeps for itself.
// Most systems build it on its own, some as part of the curses library.
std::optional<TerminfoCalls> LoadTerminfo() {
  for (const char* file : {"libtinfo.so.6", "libncursesw.so.6", "libncurses.so.6"}) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    TerminfoCalls calls{};
    if (Find(library, "setupterm", calls.setupterm) && Find(library, "tigetstr", calls.tigetstr) &&
        Find(library, "set_curterm", calls.set_curterm) && Find(library, "del_curterm", calls.del_curterm)) {
      return calls;
    }
    dlclose(library);
  }
  return std::nullopt;
}

#endif

struct Capability {
  const char* name;
  Key key;
};

// The keys the line editor knows, by their capability names; kLFT5, kRIT5
// and kEND5 are the extended names xterm's and tmux's descriptions give
// Ctrl with Left, Right and End.
constexpr Capability kKeyCapabilities[] = {
    {"khome", {KeyCode::Home}},      {"kend", {KeyCode::End}},        {"kich1", {KeyCode::Insert}},
    {"kdch1", {KeyCode::Delete}},    {"kpp", {KeyCode::PageUp}},      {"knp", {KeyCode::PageDown}},
    {"kcuu1", {KeyCode::Up}},        {"kcud1", {KeyCode::Down}},      {"kcub1", {KeyCode::Left}},
    {"kcuf1", {KeyCode::Right}},     {"kLFT5", {KeyCode::CtrlLeft}},  {"kRIT5", {KeyCode::CtrlRight}},
    {"kEND5", {KeyCode::CtrlEnd}},   {"kbs", {KeyCode::Backspace}},   {"kf1", FunctionKey(1)},
    {"kf2", FunctionKey(2)},         {"kf3", FunctionKey(3)},         {"kf4", FunctionKey(4)},
    {"kf5", FunctionKey(5)},         {"kf6", FunctionKey(6)},         {"kf7", FunctionKey(7)},
    {"kf8", FunctionKey(8)},         {"kf9", FunctionKey(9)},         {"kf10", FunctionKey(10)},
    {"kf11", FunctionKey(11)},       {"kf12", FunctionKey(12)},
};

std::optional<std::string> StringCapability(const TerminfoCalls& calls, const char* name) {
  const char* value = calls.tigetstr(name);
  // 0: absent or cancelled; -1: not a string capability of this description.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

// A string to send as it is: the padding a description may ask for
// ($<5>), which only a terminal too slow to keep up needs, is left out.
std::string WithoutPadding(std::string_view text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::size_t end = text.find('>', at);
    if (text.compare(at, 2, "$<") == 0 && end != std::string_view::npos) {
      at = end;
      continue;
    }
    bytes += text[at];
  }
  return bytes;
}

namespace {

bool IsModified(Key key) {
  return key.code == KeyCode::CtrlLeft || key.code == KeyCode::CtrlRight || key.code == KeyCode::CtrlEnd;
}

// What the decoder's own table reads the bytes as: one key, or none.
std::optional<Key> OwnReading(const std::string& bytes) {
  KeyDecoder own;
  std::vector<Key> keys;
  own.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), keys);
  if (own.AwaitingEsc()) own.EscTimeout(keys);
  if (keys.size() != 1) return std::nullopt;
  return keys.front();
}

// Some descriptions give a modified key a string that is a plain key's
// (putty's in ncurses 6.5: Ctrl+Left and Ctrl+Right as ESC [ D and ESC [ C,
// the arrows' strings outside keypad-transmit mode). Read as the modified
// key, that string would turn the plain arrow into a word move on any such
// terminal not in that mode (one that ignores it, or has lost it); read as
// the plain key, Ctrl+Left at worst moves one place. So the plain key keeps
// its string, the description's or the decoder's own, and the modified key
// is not taken from the description.
bool TakesAPlainKeysString(const KeyString& modified, const std::vector<KeyString>& described) {
  for (const KeyString& other : described) {
    if (!IsModified(other.key) && other.bytes == modified.bytes) return true;
  }
  std::optional<Key> own = OwnReading(modified.bytes);
  return own && *own != modified.key && !IsModified(*own);
}

std::vector<KeyString> WithoutPlainKeysStrings(std::vector<KeyString> described) {
  std::vector<KeyString> kept;
  for (const KeyString& string : described) {
    if (IsModified(string.key) && TakesAPlainKeysString(string, described)) continue;
    kept.push_back(string);
  }
  return kept;
}

}  // namespace

TerminalDescription ReadTerminalDescription(const char* name) {
  TerminalDescription description;
  if (name == nullptr || *name == '\0') return description;
  std::optional<TerminfoCalls> calls = LoadTerminfo();
  if (!calls) return description;
  // With somewhere to put the error, setupterm reports it there instead of
  // printing it and ending the program; with no terminal descriptor, it
  // reads neither the terminal's modes nor its size.
  int error = 0;
  if (calls->setupterm(name, -1, &error) != 0) return description;
  for (const Capability& capability : kKeyCapabilities) {
    if (std::optional<std::string> bytes = StringCapability(*calls, capability.name)) {
      description.keys.push_back({*bytes, capability.key});
    }
  }
  description.keys = WithoutPlainKeysStrings(std::move(description.keys));
  // Only a mode that can be undone is switched on.
  std::optional<std::string> on = StringCapability(*calls, "smkx");
  std::optional<std::string> off = StringCapability(*calls, "rmkx");
  if (on && off) {
    description.keypadOn = WithoutPadding(*on);
    description.keypadOff = WithoutPadding(*off);
  }
  if (TerminalData* read = calls->set_curterm(nullptr)) calls->del_curterm(read);
  return description;
}

}  // namespace zavelo::platform
