// The key strings a terminal's description gives (any user's description,
// under $TERMINFO or ~/.terminfo), as the decoder is handed them. Each string,
// typed, gives its key (the first one given for it), or is refused: it and
// what is typed after it then decode as if the description did not have it.
// A string of a shape the decoder frames (an Esc and one byte, ESC [ ...,
// ESC O ..., ESC [ [ x) is never refused; a single byte always keeps its own
// meaning. The description's keypad switches are sent without
// the padding they may ask for, and with nothing else taken out.
//
// Input: byte 0's top bit chooses.
//   clear: the rest is a description, string after string: a byte whose low
//          five bits choose the key and whose top two bits a start
//          (none, ESC [, ESC O, ESC), a byte with the length of the rest of
//          the string, and that many bytes.
//   set:   the rest is a keypad switch to build: each byte 0x01 is padding,
//          made of the byte after it ($<...> around it), any other byte is
//          text sent as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_decoder.h"
#include "platform/linux/terminal_description.h"

namespace zavelo::fuzz {
namespace {

using platform::FunctionKey;
using platform::Key;
using platform::KeyCode;
using platform::KeyDecoder;
using platform::KeyString;

// The keys a description can name.
const Key kKeys[] = {
    {KeyCode::Home},     {KeyCode::End},       {KeyCode::Insert},   {KeyCode::Delete},  {KeyCode::PageUp},
    {KeyCode::PageDown}, {KeyCode::Up},        {KeyCode::Down},     {KeyCode::Left},    {KeyCode::Right},
    {KeyCode::CtrlLeft}, {KeyCode::CtrlRight}, {KeyCode::CtrlEnd},  {KeyCode::Backspace}, FunctionKey(1),
    FunctionKey(2),      FunctionKey(3),       FunctionKey(4),      FunctionKey(5),     FunctionKey(6),
    FunctionKey(7),      FunctionKey(8),       FunctionKey(9),      FunctionKey(10),    FunctionKey(11),
    FunctionKey(12),
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr std::size_t kMaxParams = 16;  // the most parameter bytes a sequence may hold

bool Printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
bool Final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The shapes the decoder frames, as its header names them.
bool Framed(std::string_view s) {
  if (s.size() < 2 || s[0] != '\x1b') return false;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.size() == 2) {
    // ESC and one byte; not one that opens a sequence or a string.
    return Printable(at(1)) && std::string_view("[O]P_^X").find(s[1]) == std::string_view::npos;
  }
  std::string_view params = s.substr(2, s.size() - 3);
  unsigned char final = at(s.size() - 1);
  if (params.size() > kMaxParams) return false;
  if (s[1] == 'O') {
    for (char c : params) {
      if (!Digit(c) && c != ';') return false;
    }
    return Final(final);
  }
  if (s[1] != '[') return false;
  if (s.size() == 4 && s[2] == '[') return Printable(final);  // ESC [ [ x
  for (char c : params) {
    if (c < 0x30 || c > 0x3F) return false;
  }
  if (params.empty() && (final == '[' || final == 'M')) return false;  // ESC [ [ x, and a mouse report
  bool plainNumber = !params.empty();
  for (char c : params) plainNumber = plainNumber && Digit(c);
  return Final(final) || (final == '$' && plainNumber);
}

std::vector<Key> Decode(const std::vector<KeyString>& description, std::string_view typed) {
  KeyDecoder decoder;
  decoder.UseKeyStrings(description);
  std::vector<Key> keys;
  decoder.Feed(reinterpret_cast<const unsigned char*>(typed.data()), typed.size(), keys);
  if (decoder.AwaitingEsc()) decoder.EscTimeout(keys);
  return keys;
}

std::string Shown(std::string_view s) {
  std::string text;
  for (unsigned char c : s) {
    if (Printable(c) && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

void CheckKeyStrings(const std::uint8_t* data, std::size_t size) {
  static const char* const kStarts[] = {"", "\x1b[", "\x1bO", "\x1b"};
  std::vector<KeyString> description;
  for (std::size_t at = 0; at + 2 <= size;) {
    unsigned choice = data[at];
    std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    std::string bytes = kStarts[choice >> 6];
    bytes.append(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    if (bytes.empty()) continue;  // the library gives no empty string
    description.push_back({bytes, kKeys[(choice & 0x1F) % kKeyCount]});
  }

  for (const KeyString& string : description) {
    Key first = string.key;
    for (const KeyString& earlier : description) {
      if (earlier.bytes == string.bytes) {
        first = earlier.key;
        break;
      }
    }
    // Typing goes on after the string: a probe key shows the decoder is left
    // as it should be.
    std::string typed = string.bytes + "q";
    std::vector<Key> with = Decode(description, typed);
    // Refused, it is as if the description did not have it.
    std::vector<KeyString> others;
    for (const KeyString& other : description) {
      if (other.bytes != string.bytes) others.push_back(other);
    }
    std::vector<Key> without = Decode(others, typed);
    std::vector<Key> itsKey{first, platform::CharKey('q')};
    if (string.bytes.size() == 1) {
      if (with != without) {
        Broken("the single byte %s lost its own meaning: %s, not %s", Shown(string.bytes).c_str(),
               Describe(with).c_str(), Describe(without).c_str());
      }
    } else if (Framed(string.bytes)) {
      if (with != itsKey) {
        Broken("the string %s gave %s, not its key %s", Shown(string.bytes).c_str(), Describe(with).c_str(),
               Describe(itsKey).c_str());
      }
    } else if (with != itsKey && with != without) {
      Broken("the string %s gave %s: neither its key %s nor, refused, %s", Shown(string.bytes).c_str(),
             Describe(with).c_str(), Describe(itsKey).c_str(), Describe(without).c_str());
    }
  }
}

void CheckPadding(const std::uint8_t* data, std::size_t size) {
  std::string text;
  std::string sent;  // what must be left of it
  for (std::size_t at = 0; at < size; ++at) {
    char c = static_cast<char>(data[at]);
    if (c == '\x01') {
      text += "$<";
      if (at + 1 < size && data[at + 1] != '>') text += static_cast<char>(data[++at]);
      text += '>';
      continue;
    }
    if (c == '<' && !text.empty() && text.back() == '$') c = '(';  // plain text never asks for padding
    text += c;
    sent += c;
  }
  std::string got = platform::WithoutPadding(text);
  if (got != sent) {
    Broken("%s without its padding is %s, not %s", Shown(text).c_str(), Shown(got).c_str(), Shown(sent).c_str());
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  if (size == 0) return 0;
  if (data[0] & 0x80) {
    CheckPadding(data + 1, size - 1);
  } else {
    CheckKeyStrings(data + 1, size - 1);
  }
  return 0;
}
