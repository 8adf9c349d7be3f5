// The key a single input byte stands for, the same for the terminal and for
// redirected standard input.
#pragma once

#include "platform/key.h"

namespace zavelo::platform {

// Enter, Backspace, Tab, Esc, another control code, a printable character, or
// the first byte of a character outside ASCII.
Key KeyForByte(unsigned char byte);

// How many continuation bytes follow a UTF-8 lead byte (0 for a stray one).
int Utf8Continuations(unsigned char lead);

inline bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace zavelo::platform
