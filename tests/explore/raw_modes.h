// The terminal's modes while the program reads keys: every flag it turns
// off for raw input is off, 8-bit characters, and a read that returns at
// each byte; a terminal with only some of these off would lose or change
// keys (Ctrl+S taken by flow control, Enter turned into a line feed, bytes
// cut to 7 bits, Ctrl+V held by the line discipline).
#pragma once

#include <termios.h>

namespace zavelo::explore {

inline bool RawModes(const termios& modes) {
  return (modes.c_iflag & (BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF)) == 0 &&
         (modes.c_oflag & OPOST) == 0 && (modes.c_cflag & CSIZE) == CS8 &&
         (modes.c_lflag & (ECHO | ICANON | IEXTEN | ISIG)) == 0 && modes.c_cc[VMIN] == 1 && modes.c_cc[VTIME] == 0;
}

}  // namespace zavelo::explore
