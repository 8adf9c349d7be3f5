#include "platform/key_decoder.h"

#include <optional>

#include "platform/byte_keys.h"

namespace zavelo::platform {

namespace {

constexpr std::size_t kMaxParams = 16;
constexpr int kMaxNumber = 9999;  // a parameter past this is no key's
constexpr int kX10MouseBytes = 3;  // button, column and row after ESC [ M
constexpr unsigned char kBel = 0x07;

// The strings that run to ST (ESC \): OSC, which may also end at BEL, DCS,
// APC, PM and SOS. ESC P and ESC X are thus not Alt with P or X, as ESC O
// and ESC [ are not Alt with O or [.
struct StringIntroducer {
  unsigned char byte;
  bool endsAtBell;
};
constexpr StringIntroducer kStrings[] = {
    {']', true}, {'P', false}, {'_', false}, {'^', false}, {'X', false},
};

const StringIntroducer* StringFor(unsigned char byte) {
  for (const StringIntroducer& introducer : kStrings) {
    if (introducer.byte == byte) return &introducer;
  }
  return nullptr;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsPlainNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
bool IsAltable(unsigned char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The numbers of a sequence such as 1;5: the key's own number and the
// modifiers (xterm counts them from 1: plus 1 Shift, 2 Alt, 4 Ctrl).
struct Params {
  int number = 1;
  int modifiers = 1;
  bool valid = true;
};

Params ParseParams(std::string_view text) {
  Params params;
  int field = 0;
  int value = -1;
  auto store = [&] {
    if (value < 0) return;
    if (field == 0) params.number = value;
    if (field == 1) params.modifiers = value;
  };
  for (char c : text) {
    if (c == ';') {
      store();
      ++field;
      value = -1;
    } else if (IsDigit(static_cast<unsigned char>(c))) {
      // A number past its bound is not read on: it stays invalid, and no
      // count of digits can overflow it.
      if (value <= kMaxNumber) value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > kMaxNumber) params.valid = false;
    } else {
      params.valid = false;  // private sequences such as ESC [ ? or ESC [ <
    }
  }
  store();
  return params;
}

bool CtrlHeld(int modifiers) { return modifiers > 1 && ((modifiers - 1) & 4) != 0; }

// ESC [ n ~ and its rxvt forms ESC [ n ^ (with Ctrl) and ESC [ n $ (with Shift).
std::optional<Key> NumberedKey(int number, bool ctrl) {
  switch (number) {
    case 1:
    case 7: return Key{KeyCode::Home};
    case 2: return Key{KeyCode::Insert};
    case 3: return Key{KeyCode::Delete};
    case 4:
    case 8: return Key{ctrl ? KeyCode::CtrlEnd : KeyCode::End};
    case 5: return Key{KeyCode::PageUp};
    case 6: return Key{KeyCode::PageDown};
    default: break;
  }
  if (number >= 11 && number <= 15) return FunctionKey(number - 10);
  if (number >= 17 && number <= 21) return FunctionKey(number - 11);
  if (number == 23 || number == 24) return FunctionKey(number - 12);
  return std::nullopt;
}

// xterm's Sun function-key layout (xterm -kt sun): ESC [ n z, with the
// modifiers as in ESC [ 220 ; 5 z for Ctrl+End.
std::optional<Key> SunKey(int number, bool ctrl) {
  switch (number) {
    case 2: return Key{KeyCode::Insert};
    case 3: return Key{KeyCode::Delete};
    case 214: return Key{KeyCode::Home};
    case 216: return Key{KeyCode::PageUp};
    case 220: return Key{ctrl ? KeyCode::CtrlEnd : KeyCode::End};
    case 222: return Key{KeyCode::PageDown};
    case 192: return FunctionKey(11);
    case 193: return FunctionKey(12);
    default: break;
  }
  if (number >= 224 && number <= 233) return FunctionKey(number - 223);
  return std::nullopt;
}

// The keys that xterm sends both as ESC [ x and as ESC O x.
std::optional<Key> LetterKey(unsigned char final, bool ctrl) {
  switch (final) {
    case 'A': return Key{KeyCode::Up};
    case 'B': return Key{KeyCode::Down};
    case 'C': return Key{ctrl ? KeyCode::CtrlRight : KeyCode::Right};
    case 'D': return Key{ctrl ? KeyCode::CtrlLeft : KeyCode::Left};
    case 'H': return Key{KeyCode::Home};
    case 'F': return Key{ctrl ? KeyCode::CtrlEnd : KeyCode::End};
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return FunctionKey(final - 'P' + 1);
    default: return std::nullopt;
  }
}

// xterm marks the modified keys it sends with '>' when its modifyCursorKeys
// resource is 3 (ESC [ > 1 ; 5 D); they are the same keys.
std::optional<Key> CsiKey(unsigned char final, std::string_view text) {
  if (!text.empty() && text.front() == '>') text.remove_prefix(1);
  Params params = ParseParams(text);
  if (!params.valid) return std::nullopt;
  bool ctrl = CtrlHeld(params.modifiers);
  switch (final) {
    case '~':
    case '$': return NumberedKey(params.number, ctrl);
    case '^': return NumberedKey(params.number, true);
    case 'z': return SunKey(params.number, ctrl);
    default: return LetterKey(final, ctrl);
  }
}

// ESC O x: application-mode cursor keys, F1-F4, rxvt's Ctrl+arrows and the
// keypad in application mode.
std::optional<Key> Ss3Key(unsigned char final, std::string_view text) {
  Params params = ParseParams(text);
  if (!params.valid) return std::nullopt;
  constexpr char kKeypad[] = "*+,-./0123456789";  // ESC O j to ESC O y
  switch (final) {
    case 'a': return Key{KeyCode::Up};
    case 'b': return Key{KeyCode::Down};
    case 'c': return Key{KeyCode::CtrlRight};
    case 'd': return Key{KeyCode::CtrlLeft};
    case 'M': return Key{KeyCode::Enter};
    case 'X': return CharKey('=');
    default: break;
  }
  if (final >= 'j' && final <= 'y') return CharKey(kKeypad[final - 'j']);
  // xterm's modifiers in ESC O form put the number first, as in ESC O 5 C.
  int modifiers = text.find(';') == std::string_view::npos ? params.number : params.modifiers;
  return LetterKey(final, text.empty() ? false : CtrlHeld(modifiers));
}

}  // namespace

void KeyDecoder::Feed(const unsigned char* bytes, std::size_t count, std::vector<Key>& keys) {
  for (std::size_t i = 0; i < count; ++i) Byte(bytes[i], keys);
}

void KeyDecoder::EscTimeout(std::vector<Key>& keys) {
  if (state_ != State::Esc) return;
  state_ = State::Ground;
  keys.push_back({KeyCode::Esc});
}

void KeyDecoder::Byte(unsigned char byte, std::vector<Key>& keys) {
  switch (state_) {
    case State::Ground: return Ground(byte, keys);
    case State::Esc: return AfterEsc(byte, keys);
    case State::Csi: return InCsi(byte, keys);
    case State::Ss3: return InSs3(byte, keys);
    case State::LinuxFunction: return InLinuxFunction(byte, keys);
    case State::Mouse: return InMouse();
    case State::String: return InString(byte, keys);
    case State::StringEsc: return InStringEsc(byte, keys);
  }
}

// Only CSI sequences and strings can run on: once one holds more than the
// bound, it is dropped and the byte is decoded afresh.
bool KeyDecoder::PastBound(unsigned char byte, std::vector<Key>& keys) {
  if (++held_ <= kMaxHeld) return false;
  state_ = State::Ground;
  Ground(byte, keys);
  return true;
}

void KeyDecoder::StartSequence(State state) {
  state_ = state;
  params_.clear();
  unknown_ = false;
  held_ = 0;
}

// The key the terminal's description gives the sequence of an Esc, its
// introducer, parameters and final byte, if any.
std::optional<Key> KeyDecoder::Described(std::string_view introducer, std::string_view params,
                                         unsigned char final) const {
  std::size_t length = 1 + introducer.size() + params.size() + 1;
  for (const KeyString& string : described_) {
    std::string_view bytes = string.bytes;
    if (bytes.size() == length && bytes.front() == 0x1B && static_cast<unsigned char>(bytes.back()) == final &&
        bytes.substr(1, introducer.size()) == introducer &&
        bytes.substr(1 + introducer.size(), params.size()) == params) {
      return string.key;
    }
  }
  return std::nullopt;
}

void KeyDecoder::Ground(unsigned char byte, std::vector<Key>& keys) {
  if (characters_.Continues(byte)) return;
  switch (byte) {
    case 0x1B: state_ = State::Esc; return;
    case 0x1C: keys.push_back({KeyCode::Break}); return;      // Ctrl+backslash
    case 0x13: keys.push_back({KeyCode::Pause}); return;      // Ctrl+S
    case 0x10: keys.push_back({KeyCode::PrintEcho}); return;  // Ctrl+P
    case 0x1A: keys.push_back({KeyCode::Suspend}); return;    // Ctrl+Z
    default: break;
  }
  characters_.Begin(byte);
  keys.push_back(KeyForByte(byte));
}

void KeyDecoder::AfterEsc(unsigned char byte, std::vector<Key>& keys) {
  if (byte == '[') return StartSequence(State::Csi);
  if (byte == 'O') return StartSequence(State::Ss3);
  if (const StringIntroducer* introducer = StringFor(byte)) {
    bellEndsString_ = introducer->endsAtBell;
    return StartSequence(State::String);
  }
  if (byte == 0x1B) {
    keys.push_back({KeyCode::Esc});  // Esc pressed twice: the second may start a sequence
    return;
  }
  state_ = State::Ground;
  if (std::optional<Key> key = Described("", "", byte)) {
    keys.push_back(*key);
  } else if (IsAltable(byte)) {
    keys.push_back({KeyCode::Alt, byte});
  } else if (byte < 0x20 || byte >= 0x7F) {
    keys.push_back({KeyCode::Esc});  // Esc, then a key of its own
    Ground(byte, keys);
  }
  // Alt with any other printable key has no meaning: dropped.
}

// ESC [, then parameter bytes, intermediate bytes and one final byte.
void KeyDecoder::InCsi(unsigned char byte, std::vector<Key>& keys) {
  if (PastBound(byte, keys)) return;
  if (byte >= 0x30 && byte <= 0x3F) {
    if (params_.size() < kMaxParams) {
      params_ += static_cast<char>(byte);
    } else {
      unknown_ = true;
    }
    return;
  }
  // rxvt sends a numbered key with Shift as ESC [ n $: right after one plain
  // number, $ is the final byte. Anywhere else it is an intermediate byte, as
  // in the mode reports ESC [ ? 2004 ; 1 $ y, which are dropped whole.
  bool rxvtShift = byte == '$' && IsPlainNumber(params_);
  if (byte >= 0x20 && byte <= 0x2F && !rxvtShift) {
    unknown_ = true;
    return;
  }
  if ((byte >= 0x40 && byte <= 0x7E) || rxvtShift) {
    if (byte == '[' && params_.empty() && !unknown_) {
      state_ = State::LinuxFunction;  // the Linux console's ESC [ [ A to E
      return;
    }
    if (byte == 'M' && params_.empty() && !unknown_) {
      state_ = State::Mouse;  // an X10 mouse report: three bytes of any value follow
      mouseBytesLeft_ = kX10MouseBytes;
      return;
    }
    state_ = State::Ground;
    if (unknown_) return;
    std::optional<Key> key = Described("[", params_, byte);
    if (!key) key = CsiKey(byte, params_);
    if (key) keys.push_back(*key);
    return;
  }
  state_ = State::Ground;  // cut off by a control byte: drop it and go on
  Ground(byte, keys);
}

void KeyDecoder::InSs3(unsigned char byte, std::vector<Key>& keys) {
  if ((IsDigit(byte) || byte == ';') && params_.size() < kMaxParams) {
    params_ += static_cast<char>(byte);
    return;
  }
  state_ = State::Ground;
  if (byte >= 0x40 && byte <= 0x7E) {
    std::optional<Key> key = Described("O", params_, byte);
    if (!key) key = Ss3Key(byte, params_);
    if (key) keys.push_back(*key);
    return;
  }
  if (byte >= 0x20 && byte < 0x40) return;  // not a sequence we know
  Ground(byte, keys);
}

void KeyDecoder::InLinuxFunction(unsigned char byte, std::vector<Key>& keys) {
  state_ = State::Ground;
  if (std::optional<Key> key = Described("[[", "", byte)) {
    keys.push_back(*key);
  } else if (byte >= 'A' && byte <= 'E') {
    keys.push_back(FunctionKey(byte - 'A' + 1));
  } else if (byte < 0x20 || byte >= 0x7F) {
    Ground(byte, keys);
  }
}

void KeyDecoder::InMouse() {
  if (--mouseBytesLeft_ == 0) state_ = State::Ground;
}

// A terminal's strings hold no control bytes but their end: any other cuts
// the string off and is a key of its own, so the break key always acts.
void KeyDecoder::InString(unsigned char byte, std::vector<Key>& keys) {
  if (PastBound(byte, keys)) return;
  if (byte == 0x1B) {
    state_ = State::StringEsc;
  } else if (byte == kBel && bellEndsString_) {
    state_ = State::Ground;
  } else if (byte < 0x20) {
    state_ = State::Ground;
    Ground(byte, keys);
  }
}

// ESC then a backslash (ST) ends the string; ESC with anything else cuts it
// off and begins a sequence of its own.
void KeyDecoder::InStringEsc(unsigned char byte, std::vector<Key>& keys) {
  if (PastBound(byte, keys)) return;
  if (byte == '\\') {
    state_ = State::Ground;
    return;
  }
  state_ = State::Esc;
  AfterEsc(byte, keys);
}

}  // namespace zavelo::platform
