// A real terminal emulator on the private X server, running the program as
// its own command through run_traced.sh. Keys go in as real X key events
// (xdotool key, to the focused window); the program's output comes back from
// its trace and is replayed into the tests' screen model, the same way for
// every emulator. Every wait polls until its condition holds or a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "tmux_pane.h"
#include "vt_emulator.h"

namespace zavelo::emulators {

using testing::VtEmulator;

struct Emulator {
  std::string name;  // also in the tests' names
  std::string term;  // the TERM it gives its programs
  // Its whole command line, with the window's size and fixed options, for
  // a window whose files live in dir, running command.
  std::vector<std::string> (*commandLine)(const e2e::TempDir& dir,
                                          const std::vector<std::string>& command);
  // Whether it can write its own screen to a file (xterm, on a key bound to
  // print-immediate).
  bool showsOwnScreen = false;
};

inline void PrintTo(const Emulator& emulator, std::ostream* out) { *out << emulator.name; }

// The emulators under test.
std::vector<Emulator> Emulators();

class EmulatorWindow {
 public:
  // The pause between keys, and after a key that may begin a sequence: more
  // than the program waits after a lone Esc.
  static constexpr int kKeyDelayMs = 20;
  static constexpr int kSlowKeyDelayMs = 150;

  EmulatorWindow(const Emulator& emulator, const std::string& program);
  ~EmulatorWindow();
  EmulatorWindow(const EmulatorWindow&) = delete;
  EmulatorWindow& operator=(const EmulatorWindow&) = delete;

  // xdotool's key names (Home, ctrl+Left, BackSpace, X), pressed in order.
  void Keys(const std::vector<std::string>& keys, int delayMs = kKeyDelayMs);
  // Letters, digits and blanks, one key each.
  void Type(const std::string& text);

  // Everything the program wrote to the terminal so far, and that replayed.
  std::string Output() const;
  VtEmulator Replay() const;
  bool WaitFor(const std::function<bool(const VtEmulator&)>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

  bool Ended() const { return !dir_.Read("status").empty(); }
  // Presses the key until the program ends (a stop's wait drops keys typed in
  // its first moment).
  void PressUntilEnded(const std::string& key);
  // Waits for the end: the status as the shell saw it, -1 if it did not end.
  int Status() const;
  bool TerminalAsFound() const;
  std::string Term() const;
  std::string Stderr() const { return dir_.Read("stderr"); }

  // The emulator's own screen once ready holds for it, or the last one seen
  // at the deadline; none if it wrote none. Only where showsOwnScreen.
  std::optional<e2e::Rows> OwnScreen(const std::function<bool(const e2e::Rows&)>& ready);

  // The replayed screen and what the run left, for failure messages.
  std::string Dump() const;

 private:
  std::string Xdotool(std::vector<std::string> args, std::chrono::milliseconds deadline) const;
  std::optional<e2e::Rows> ReadOwnScreen() const;

  const Emulator emulator_;
  e2e::TempDir dir_;
  std::unique_ptr<ChildProcess> process_;
  std::string window_;
};

}  // namespace zavelo::emulators
