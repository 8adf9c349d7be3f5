// What a terminal's description (its terminfo entry) says about its keys:
// the string each key the line editor knows sends, and the strings that
// switch the terminal's keypad-transmit mode on and off, the mode in which
// its keys send those strings. (Some terminals send other strings outside
// it: st's Delete is ESC [ P until the mode is on.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace zavelo::platform {

struct TerminalDescription {
  std::vector<KeyString> keys;
  std::string keypadOn;
  std::string keypadOff;
};

// The description of the terminal type named (the value of $TERM), read
// with the system's terminfo library, which looks for it where it always
// does ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, the system's folders).
// Empty for no name, a type the library does not know, or no library: the
// decoder's own table then serves alone. A modified key (Ctrl+Left,
// Ctrl+Right, Ctrl+End) described with a plain key's string is left out:
// the plain key keeps it. It never prints and never touches the terminal.
TerminalDescription ReadTerminalDescription(const char* name);

// A description's string as it is sent: the padding it may ask for ($<5>),
// which only a terminal too slow to keep up needs, left out.
std::string WithoutPadding(std::string_view text);

}  // namespace zavelo::platform
