// Where the program stands between events, as the events themselves put it:
// in the foreground, stopped, or running in the background; which events
// make sense there; and what each one does to it. The generator writes only
// events that make sense, and the driver plays a shrunk sequence by the same
// rules, skipping any event that no longer does.
#pragma once

#include "events.h"

namespace zavelo::explore {

// The terminal the program runs at: a tmux pane with an interactive shell
// (job control), or a pseudo-terminal of the test's own (its output can be
// stalled).
enum class Seating { Shell, Pty };

enum class Where { Foreground, Stopped, Background, Ended };

struct JobState {
  Where where = Where::Foreground;
  bool schedulerStopped = false;
  bool stalled = false;
  // A burst sent while the scheduler is stopped or the output stalled: its
  // result is looked at once they are continued or released.
  bool held = false;
  // The terminal was given back at the last stop: any stop from the
  // foreground but SIGSTOP, which cannot be caught.
  bool cleanStop = true;
  // An ending signal waits for the stopped program to be continued.
  int pendingSignal = 0;
  int columns = 80;
  int rows = 25;

  bool small() const { return columns < 80 || rows < 24; }
};

bool Allowed(Seating seating, const JobState& state, const Event& event);
// The state after the event; a burst that ends the program is told by the
// twin, not here.
void Apply(Seating seating, JobState& state, const Event& event);

}  // namespace zavelo::explore
