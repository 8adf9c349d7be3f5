// Signals. The asynchronous ones (interrupt, terminate, hang-up, quit, stop,
// continue, resize) are blocked in every thread and taken only by the
// keyboard thread while it waits, where their handlers just note them; the
// thread then acts on them outside any handler. A crash restores the terminal
// inside its handler, then dies by the same signal.
#pragma once

#include <signal.h>

namespace zavelo::platform {

// Crash handlers, and SIGPIPE ignored: a failed write is reported instead.
void InstallCrashHandlers();

// Installs the handlers for the asynchronous signals and blocks them in the
// calling thread, and so in every thread it starts afterwards.
void InstallAsyncSignalHandlers();
void RemoveAsyncSignalHandlers();

// A mask with the asynchronous signals unblocked, for the keyboard thread's wait.
const sigset_t& WaitMask();

// The next signal noted since the last call, or 0.
int TakeNotedSignal();

// Raises signo with its default action in the calling thread: the process
// stops (returning once continued) or ends.
void RaiseDefault(int signo);

}  // namespace zavelo::platform
