// Turns the bytes a terminal sends into keys: the escape sequences of xterm
// (also with its Sun function-key layout), the Linux console, screen and
// tmux, and rxvt; Alt as an Esc prefix; the break, pause and printer keys.
// The key strings of the terminal's own description, where it has one, come
// first: where they and the decoder's own table differ, the description
// knows its terminal. Sequences it does not know are dropped whole, and so
// are the strings and reports that terminals send besides keys (OSC, DCS,
// APC, PM and SOS strings, mouse, focus and mode reports, paste markers).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/character_bytes.h"
#include "platform/key.h"

namespace zavelo::platform {

// A key and the string a terminal's description says it sends.
struct KeyString {
  std::string bytes;
  Key key;
};

class KeyDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence.
  static constexpr int kEscWaitMs = 50;
  // The most bytes a sequence or string may hold after its introducer. One
  // that runs on past this is dropped, and the bytes after it are decoded
  // afresh, so that a string that never ends cannot swallow every key.
  static constexpr std::size_t kMaxHeld = 4096;

  // The terminal's key strings, each found where a sequence of its shape
  // ends (an Esc and one byte, ESC [ ..., ESC O ..., ESC [ [ x); a single
  // byte keeps its own meaning, so that the break, pause and printer keys
  // always act. Where two strings are the same, the first one counts.
  void UseKeyStrings(std::vector<KeyString> strings) { described_ = std::move(strings); }
  void UseCharacterSet(CharacterSet set) { characters_ = CharacterBytes(set); }

  void Feed(const unsigned char* bytes, std::size_t count, std::vector<Key>& keys);
  // True while an Esc could still begin a sequence; if nothing comes within
  // kEscWaitMs, call EscTimeout.
  bool AwaitingEsc() const { return state_ == State::Esc; }
  void EscTimeout(std::vector<Key>& keys);

 private:
  enum class State { Ground, Esc, Csi, Ss3, LinuxFunction, Mouse, String, StringEsc };

  void Byte(unsigned char byte, std::vector<Key>& keys);
  void Ground(unsigned char byte, std::vector<Key>& keys);
  void AfterEsc(unsigned char byte, std::vector<Key>& keys);
  void InCsi(unsigned char byte, std::vector<Key>& keys);
  void InSs3(unsigned char byte, std::vector<Key>& keys);
  void InLinuxFunction(unsigned char byte, std::vector<Key>& keys);
  void InMouse();
  void InString(unsigned char byte, std::vector<Key>& keys);
  void InStringEsc(unsigned char byte, std::vector<Key>& keys);
  bool PastBound(unsigned char byte, std::vector<Key>& keys);
  void StartSequence(State state);
  std::optional<Key> Described(std::string_view introducer, std::string_view params, unsigned char final) const;

  State state_ = State::Ground;
  std::string params_;
  bool unknown_ = false;
  std::size_t held_ = 0;
  int mouseBytesLeft_ = 0;
  bool bellEndsString_ = false;
  std::vector<KeyString> described_;
  CharacterBytes characters_;
};

}  // namespace zavelo::platform
