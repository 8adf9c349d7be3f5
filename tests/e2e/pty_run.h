// The program on a pseudo-terminal, for the fault tests: exact bytes, exact
// signals, and the terminal's settings checked before and after.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "e2e.h"
#include "pty_process.h"
#include "vt_emulator.h"

namespace zavelo::e2e {

using testing::PtyOptions;
using testing::PtyProcess;
using testing::VtEmulator;

// The frame that ends with the cursor shown: the program waits for a reply.
inline constexpr std::string_view kCursorShown = "\x1b[?25h";

// The terminal as the program's output leaves it: every byte understood,
// nothing that wraps or scrolls, no byte of the input sent back raw.
inline VtEmulator Replay(const std::string& output) {
  VtEmulator terminal(25, 80);
  terminal.Feed(output);
  return terminal;
}

inline bool ShowsText(const std::string& output, const std::string& text) {
  VtEmulator terminal = Replay(output);
  for (int row = 1; row <= 25; ++row) {
    if (terminal.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// The program's last frame has ended with the cursor shown: it waits for a
// key.
inline bool WaitsForKey(const std::string& output) {
  return testing::WithoutKeypadSwitchesAtEnd(output).ends_with(kCursorShown);
}

// Reads until the program waits for a reply with text on the screen.
inline bool WaitForPrompt(PtyProcess& program, const std::string& text) {
  return program.ReadUntil([&](const std::string& out) { return WaitsForKey(out) && ShowsText(out, text); });
}

inline std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The end every fault must come to: the terminal's settings as found, the
// cursor shown, keypad-transmit mode off, and nothing on the screen the
// program did not mean.
inline void ExpectTerminalGivenBack(const PtyProcess& program) {
  EXPECT_TRUE(program.SettingsAsFound()) << "terminal settings changed";
  VtEmulator terminal = Replay(program.output());
  EXPECT_TRUE(terminal.cursorVisible()) << "cursor left hidden";
  EXPECT_FALSE(terminal.keypadTransmit()) << "keypad-transmit mode left on";
  EXPECT_TRUE(terminal.faults.empty()) << terminal.faults.front();
}

}  // namespace zavelo::e2e
