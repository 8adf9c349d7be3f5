// The character set the user's locale gives text, and so the terminal's
// keys: LC_CTYPE as the C library sees it (LC_ALL, LC_CTYPE, LANG).
#pragma once

#include "platform/character_bytes.h"

namespace zavelo::platform {

// Takes the locale's LC_CTYPE for the program, once, before any thread
// but the first is running.
CharacterSet LocaleCharacterSet();

}  // namespace zavelo::platform
