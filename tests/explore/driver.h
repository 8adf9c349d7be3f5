// Plays one sequence against the real program and checks it, after each
// event, at a quiet point: the program waiting for input with its keys read
// and the terminal unchanged for a while, or stopped with the shell back, or
// ended. What must hold there:
//   in the foreground at 80x24 or more: the screen and cursor are the twin's,
//     the terminal raw and in keypad-transmit mode;
//   smaller: the top row gives the size, the rest is the twin's, clipped;
//   paused (the twin holds its drawing until a key ends the pause): nothing
//     drawn since the pause began, or since a continue brought the screen
//     back;
//   stopped or in the background: the shell's modes as before the program,
//     keypad-transmit mode off, the cursor shown;
//   at the end: the twin's status (or the signal's), the terminal as found,
//     the print jobs the twin printed, nothing typed reaching the shell;
//   always: each of these within a bound.
// After the sequence's own events, the driver brings the program to its end
// (back to the foreground and a size it fits, then the break key and a key).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "seat.h"
#include "sequence.h"

namespace zavelo::print_test {
class Scheduler;
}

namespace zavelo::explore {

struct Bounds {
  // For a quiet point, a stop, an end, the print jobs: generous, for a
  // machine running other tests at the same time.
  std::chrono::milliseconds progress{10000};
  // How long the terminal must stay the same for a quiet point.
  std::chrono::milliseconds settle{150};
};

// What a sequence is played with.
struct Setup {
  std::string binary;
  PrintSettings printing;
  print_test::Scheduler* scheduler = nullptr;
  Bounds bounds;
};

// What was played and seen, each line after the time since the start;
// echoed as it happens when asked.
class Trace {
 public:
  explicit Trace(bool echo = false) : echo_(echo) {}
  void Line(const std::string& line);
  const std::string& text() const { return text_; }

 private:
  bool echo_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::string text_;
};

struct Failure {
  int index = -1;     // the event's place in the sequence; -1 at the start or on the way to the end
  std::string event;  // where it showed: the event, as written
  std::string check;  // what did not hold, in a few words
  std::string details;
};

struct PlayResult {
  std::optional<Failure> failure;
  int played = 0;  // events played, those that end the program included
};

PlayResult Play(const Sequence& sequence, const Setup& setup, Trace& trace);

}  // namespace zavelo::explore
