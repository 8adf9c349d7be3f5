// The program's signals, in two kinds.
//
// Taken: those with a meaning for the program (SIGINT is the break key;
// SIGWINCH a resize; SIGTSTP, SIGTTIN and SIGTTOU a stop; SIGCONT the end of
// one). They are blocked in every thread but the keyboard thread, which takes
// them while it waits; their handlers only note them, and the thread acts on
// them outside any handler. SIGTTIN and SIGTTOU are taken only once raw mode
// is on: until then a start in the background stops at the terminal.
//
// Ending: every signal whose default action ends the process (hang-up,
// terminate, quit, the user and timer signals, the real-time ones, a crash,
// a file grown past its limit...). Their handler runs in the thread that
// receives it: it puts the terminal back without blocking, then raises the
// signal again with its default action, which ends the process. Until the
// terminal is raw, only the thread that sets it up takes those sent from
// outside: a start stopped in the background then takes them itself as soon
// as it is continued, before it can stop at the terminal again.
//
// A signal that was ignored when the program started stays ignored.
#pragma once

#include <signal.h>

#include <cstddef>

namespace zavelo::platform {

// What the ending handler calls first: async-signal-safe, never blocking.
using RestoreFunction = void (*)();

// Reads each signal's disposition first, then installs the handlers and
// blocks the taken signals in the calling thread (and so in every thread it
// starts afterwards). SIGPIPE is ignored: a failed write is reported instead.
// quitIsBreak: SIGQUIT is taken as the break, for a terminal that keeps its
// own line editing and sends SIGQUIT for the break key.
void InstallSignalHandlers(RestoreFunction restore, bool quitIsBreak);
// Blocks SIGTTIN and SIGTTOU in the calling thread, once raw mode is on: a
// stop sent meanwhile waits for the keyboard thread.
void HoldStopsFromTheTerminal();
// The handlers of the ending signals that are only ever sent on purpose
// (the user, timer and real-time signals...): blocked until now, they are
// installed and let through here, once the first screen is out; and those of
// SIGTTIN and SIGTTOU, which from now on are taken.
void InstallLaterSignalHandlers();

bool IgnoredAtStart(int signo);
// Whether the terminal stops the process when it changes the terminal's
// modes from its background: not with SIGTTOU ignored or blocked, as a
// shell may leave it (trap '' TTOU). Before its handler goes in.
bool StoppedByTheTerminal();

// Blocks the ending signals sent from outside in the calling thread: for a
// thread about to start another that must not take them.
void BlockEndingSignals(sigset_t& previous);
void RestoreMask(const sigset_t& previous);

// A mask for the keyboard thread's wait: the taken signals unblocked, and
// with withEnding the ending ones sent from outside too.
const sigset_t& WaitMask(bool withEnding);
// Gives the calling thread an alternate stack of its own, so that the
// ending handler can run after a stack overflow; returns the one it had,
// which a thread puts back before it ends (a runtime may own it).
stack_t UseAlternateStack(void* stack, std::size_t size);
void PutBackAlternateStack(const stack_t& previous);

// Held while bytes go to the terminal: an ending signal sent from outside
// then waits, or goes to another thread, instead of cutting a sequence in
// half.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The next taken signal noted since the last call, or 0.
int TakeNotedSignal();

// Raises signo with its default action in the calling thread: the process
// stops (and this returns once it is continued) or ends.
void RaiseDefault(int signo);
// The same for the whole process group (the job), as the terminal stops a
// job it sends the suspend character, or one that touches it from its
// background: a wrapper in the same job (make, timeout, sh -c) stops too,
// so that the shell sees the job stopped and continues all of it.
void StopJob(int signo);

}  // namespace zavelo::platform
