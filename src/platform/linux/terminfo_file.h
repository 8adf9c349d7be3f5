// Whether a terminal can move the cursor, read from its compiled
// description's file directly. The terminfo library, which reads the keys,
// is loaded only once the first screen is out (loading it takes longer than
// drawing the screen); how to draw that screen must be known before.
#pragma once

#include <cstddef>

namespace zavelo::platform {

enum class Addressing {
  Unknown,  // no name, or no description found: the common terminals' sequences serve
  Cursor,   // the description has cursor addressing
  None,     // it has none: the terminal is drawn on as lines
};

// term: the terminal's name ($TERM), or null. The common terminals' names
// are known to move the cursor; for any other name, looks where the
// terminfo library looks: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then the
// system's folders.
Addressing CursorAddressing(const char* term);

// What a compiled description says, from the bytes read of its file (its
// first few thousand): Unknown when they are not a description.
Addressing DescriptionAddressing(const unsigned char* bytes, std::size_t length);

}  // namespace zavelo::platform
