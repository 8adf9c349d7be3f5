// What the driver compares at a quiet point, and how it shows what it saw:
// the terminal against the twin's screen, the shell's prompt after the end,
// the print jobs against the twin's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scheduler.h"
#include "seat.h"
#include "twin.h"

namespace zavelo::explore {

// A check that did not hold, in a few words, and the difference.
struct Miss {
  std::string check;
  std::string details;
  bool empty() const { return check.empty(); }
};

// The program in the foreground: raw mode and keypad-transmit mode on, and
// then, while paused, nothing drawn since pauseMark (the terminal's output
// then); at 80x24 or more, the twin's screen, cursor and its visibility; on
// a smaller terminal, the notice of its size on the top row and the twin's
// screen clipped below it, except at a pause's first quiet point, which a
// resize sent just after the pausing keys may not reach, and where the top
// row may still give the size the terminal had when the pause began.
Miss ForegroundMiss(const TwinState& twin, const std::optional<std::size_t>& pauseMark, const View& view);

// The shell's prompt begins the last row that shows anything, the cursor
// right after it: nothing typed on its line. (On a terminal too small for
// the program, the prompt may stand over what its last row showed.)
bool ShellPromptClean(const View& view);

// The rows above the shell's prompt (with a shell, whose prompt starts the
// row after the twin's last line), or the whole screen, are the twin's.
std::string ScreenAtTheEnd(const TwinState& twin, const View& view, bool shell);

// What differs between the jobs printed and the twin's; empty if nothing.
std::string JobsDiffer(const std::vector<print_test::CapturedJob>& jobs, const std::vector<TwinJob>& want);

// Bytes with the unprintable ones as \xNN, and a view as text.
std::string Printable(const std::string& bytes);
std::string Dump(const View& view);

}  // namespace zavelo::explore
