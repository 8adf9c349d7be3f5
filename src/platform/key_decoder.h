// Turns the bytes a terminal sends into keys: the escape sequences of xterm,
// the Linux console, screen and tmux, and rxvt; Alt as an Esc prefix; the
// break, pause and printer keys. Sequences it does not know are dropped whole,
// and so are the strings and reports that terminals send besides keys (OSC,
// DCS, APC, PM and SOS strings, mouse and focus reports, paste markers).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/key.h"

namespace zavelo::platform {

class KeyDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence.
  static constexpr int kEscWaitMs = 50;
  // The most bytes a sequence or string may hold after its introducer. One
  // that runs on past this is dropped, and the bytes after it are decoded
  // afresh, so that a string that never ends cannot swallow every key.
  static constexpr std::size_t kMaxHeld = 4096;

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

  State state_ = State::Ground;
  std::string params_;
  bool unknown_ = false;
  std::size_t held_ = 0;
  int mouseBytesLeft_ = 0;
  bool bellEndsString_ = false;
  int continuations_ = 0;
};

}  // namespace zavelo::platform
