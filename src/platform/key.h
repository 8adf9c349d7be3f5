// A key as line entry and the keyboard watcher see it: one decoded key press,
// whatever byte sequence the terminal sent for it.
#pragma once

#include <cstdint>

namespace zavelo::platform {

enum class KeyCode : std::uint8_t {
  Char,       // a printable ASCII character, in value
  Control,    // a control code without a key of its own, in value (Ctrl+C is 3)
  Enter,
  Backspace,
  Tab,
  Esc,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  Up,
  Down,
  Left,
  Right,
  CtrlLeft,
  CtrlRight,
  CtrlEnd,
  Function,   // F1 to F12, the number in value
  Alt,        // Alt with a letter or digit, the character in value
  NonAscii,   // a character outside ASCII, all its bytes in the locale's character set
  Break,      // the break key: Ctrl+\, or SIGINT sent to the process
  Pause,      // the pause key: Ctrl+S
  PrintEcho,  // the printer echo toggle: Ctrl+P
  Suspend,    // the suspend key: Ctrl+Z
  EndOfInput, // redirected standard input has run out (value 0) or cannot be
              // read (the system's error number in value)
};

struct Key {
  KeyCode code;
  std::uint8_t value = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

constexpr Key CharKey(char c) { return {KeyCode::Char, static_cast<std::uint8_t>(c)}; }
constexpr Key ControlKey(std::uint8_t code) { return {KeyCode::Control, code}; }
// F1 to F12: number 1 to 12.
constexpr Key FunctionKey(int number) { return {KeyCode::Function, static_cast<std::uint8_t>(number)}; }

inline constexpr std::uint8_t kCtrlC = 0x03;

}  // namespace zavelo::platform
