// The explorer stopped by SIGTERM or SIGINT ends what it started: every
// process under it (tmux servers, shells, the program, print helpers and
// schedulers, which would otherwise run on with nobody to end them) and the
// folders and sockets they used, and then ends with the signal's status.
#pragma once

#include <string>

namespace zavelo::explore {

// Called once, first thing in main, while there is one thread.
void EndEverythingOnSignal();

// A folder to remove if a signal ends the explorer, forgotten again once
// its owner has removed it; a process whose command line or environment
// names it was started for the explorer, and is ended too.
void RemoveOnSignal(const std::string& folder);
void ForgetOnSignal(const std::string& folder);

// Held while a seat starts its processes: once a signal has come, the
// processes it is ending are not joined by new ones; a thread that would
// start one waits, for ever, for the end.
class Starting {
 public:
  Starting();
  ~Starting();
  Starting(const Starting&) = delete;
  Starting& operator=(const Starting&) = delete;
};

// Whether a signal is ending the explorer: what fails now is no finding.
bool Ending();
// At the end of main: an ending under way finishes, with its status.
void AwaitEnding();

}  // namespace zavelo::explore
