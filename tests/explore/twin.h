// The program's twin: the whole program on the scripted platform, given the
// same keys in the same bursts, says what the real one must show, print and
// end with. This file and twin.cpp are the explorer's only contact with the
// program's own code: they turn the explorer's bursts into the program's
// keys, run it, and read back its screen, print jobs and status.
#pragma once

#include <string>
#include <vector>

#include "events.h"

namespace zavelo::explore {

struct TwinJob {
  std::string text;
  std::string title;  // as the print system names it: "zavelo" or "zavelo: TITLE"
};

struct TwinState {
  // The screen while the program waits for the next burst (or as it ended).
  std::vector<std::string> rows;  // rows 1 to 25, trailing blanks removed
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  bool ended = false;
  int status = 0;
  // The next key would only end a pause: the program holds its drawing.
  bool paused = false;
  // The beeps so far.
  int beeps = 0;
  // Echo is on: a job is open.
  bool echoing = false;
  // The jobs finished so far: those a print system has been given.
  std::vector<TwinJob> printed;
};

// Runs the twin from its start through the bursts, each given at one wait
// for input, to the wait after the last (or to its end). The suspend key
// and what is not a key are not given: they never reach the program's keys.
TwinState RunTwin(const std::vector<Burst>& bursts);

}  // namespace zavelo::explore
