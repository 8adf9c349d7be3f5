// Draws the text screen on a terminal that cannot move the cursor (its
// description has no cursor addressing, as for TERM=dumb): as plain lines,
// with no escape sequence. Each frame sends what was written since the last
// one, row by row up to the cursor, so that nothing is sent twice; a cleared
// screen starts on a line of its own. A reply typed at such a terminal is
// echoed by the terminal itself, line end included, and is not sent again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace zavelo::platform {

class LineRenderer {
 public:
  // Appends to out what the terminal has not been sent yet.
  void Frame(const TextScreen& screen, std::string& out);
  // The terminal has echoed a line typed at it, up to the screen's cursor
  // as it stands, and ended that line.
  void Echoed(const TextScreen& screen);
  // Something else has ended the terminal's line (lines sent to it as
  // standard output).
  void LineEnded() { atLineStart_ = true; }
  // Ends the terminal's line, if the last frame left it in one.
  void Finish(std::string& out);
  bool atLineStart() const { return atLineStart_; }

 private:
  // The next cell to send.
  int row_ = 1;
  int column_ = 1;
  std::uint32_t clears_ = 0;
  std::uint32_t scrolls_ = 0;
  bool atLineStart_ = true;
};

}  // namespace zavelo::platform
