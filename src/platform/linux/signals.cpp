#include "platform/linux/signals.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace zavelo::platform {

namespace {

constexpr std::array kTaken = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
// The stops the terminal itself sends a job that touches it from the
// background. Until raw mode is first taken they keep their default action,
// so that a start in the background stops at the terminal until it is
// brought to the foreground; from then on they are taken like SIGTSTP (a
// stop sent with kill is a stop all the same), and, blocked in the threads
// that read the terminal, a read from the background fails instead of
// stopping the program in the middle of it.
constexpr std::array kStopsFromTheTerminal = {SIGTTIN, SIGTTOU};
// Term and Core in signal(7): those sent from outside, and those a fault
// raises in the thread at fault. Of those sent from outside, the ones only
// ever sent on purpose (SIGRTMIN to SIGRTMAX are added at run time) get their
// handlers once the first screen is out; until then they are blocked, so
// that one sent meanwhile waits, and is handled then. Their 40 calls take
// 12 us here, where the floor program's whole start takes 0.7 ms and the
// program's may take 10% more.
constexpr std::array kFromOutsideAtOnce = {SIGHUP, SIGQUIT, SIGTERM};
constexpr std::array kFromOutsideLater = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                          SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
constexpr std::array kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ};

constexpr int kSignals = 65;  // 1 to 64

std::atomic<std::uint64_t> gNoted{0};
RestoreFunction gBeforeEnd = nullptr;
sigset_t gWaitMask;
sigset_t gWaitMaskWithEnding;
sigset_t gEndingSet;
sigset_t gMaskAtStart;
struct sigaction gAtStart[kSignals];
bool gIgnoredAtStart[kSignals];
bool gInstalled[kSignals];
char gMainAltStack[64 * 1024];

void Note(int signo) { gNoted.fetch_or(std::uint64_t{1} << (signo - 1)); }

// A disposition: the handler, its flags, and the signals blocked while it
// runs (none unless given).
struct sigaction Action(void (*handler)(int), int flags, const sigset_t* mask = nullptr) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = flags;
  if (mask != nullptr) {
    action.sa_mask = *mask;
  } else {
    sigemptyset(&action.sa_mask);
  }
  return action;
}

void Handle(int signo, void (*handler)(int), int flags) {
  struct sigaction action = Action(handler, flags);
  sigaction(signo, &action, nullptr);
}

// The other ending signals wait while the terminal is restored (and the
// restore makes a second one, taken by another thread, wait for the first).
// Only then does the signal get its default action, and it is raised again
// and let through, which ends the process; a fault that raised it recurs with
// the default action once the handler returns.
void Ending(int signo) {
  if (gBeforeEnd != nullptr) gBeforeEnd();
  Handle(signo, SIG_DFL, 0);
  raise(signo);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signo);
  pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
}

template <typename Each>
void ForEachLater(Each each) {
  for (int signo : kFromOutsideLater) each(signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) each(signo);
}

template <typename Each>
void ForEachFromOutside(Each each) {
  for (int signo : kFromOutsideAtOnce) each(signo);
  ForEachLater(each);
}

constexpr int kEndingFlags = SA_ONSTACK;

// Installs handler unless the signal was ignored at start; true if it did.
// One call both installs it and reads what was there; one found ignored is
// put back at once (the signals are blocked meanwhile, and a signal pending
// when SIG_IGN is set again is dropped).
bool Install(int signo, void (*handler)(int), int flags, const sigset_t* mask = nullptr) {
  struct sigaction action = Action(handler, flags, mask);
  sigaction(signo, &action, &gAtStart[signo]);
  gIgnoredAtStart[signo] = gAtStart[signo].sa_handler == SIG_IGN;
  if (gIgnoredAtStart[signo]) {
    sigaction(signo, &gAtStart[signo], nullptr);
    return false;
  }
  gInstalled[signo] = true;
  return true;
}

}  // namespace

void InstallSignalHandlers(RestoreFunction restore, bool quitIsBreak) {
  gBeforeEnd = restore;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  UseAlternateStack(gMainAltStack, sizeof gMainAltStack);
  sigemptyset(&gEndingSet);
  ForEachFromOutside([](int signo) { sigaddset(&gEndingSet, signo); });
  if (quitIsBreak) sigdelset(&gEndingSet, SIGQUIT);
  for (int signo : kFaults) Install(signo, Ending, kEndingFlags, &gEndingSet);
  for (int signo : kFromOutsideAtOnce) {
    if (signo == SIGQUIT && quitIsBreak) continue;
    if (!Install(signo, Ending, kEndingFlags, &gEndingSet)) sigdelset(&gEndingSet, signo);
  }
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &gAtStart[SIGPIPE]);
  gInstalled[SIGPIPE] = true;

  sigset_t taken;
  sigemptyset(&taken);
  for (int signo : kTaken) {
    if (Install(signo, Note, 0)) sigaddset(&taken, signo);
  }
  if (quitIsBreak && Install(SIGQUIT, Note, 0)) sigaddset(&taken, SIGQUIT);
  gMaskAtStart = before;
  sigset_t blocked = before;
  sigorset(&blocked, &blocked, &taken);
  ForEachLater([&](int signo) { sigaddset(&blocked, signo); });
  pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
  gWaitMaskWithEnding = gMaskAtStart;
  for (int signo : kTaken) sigdelset(&gWaitMaskWithEnding, signo);
  if (quitIsBreak) sigdelset(&gWaitMaskWithEnding, SIGQUIT);
  ForEachFromOutside([](int signo) { sigdelset(&gWaitMaskWithEnding, signo); });
  gWaitMask = gWaitMaskWithEnding;
  ForEachFromOutside([](int signo) {
    if (sigismember(&gEndingSet, signo)) sigaddset(&gWaitMask, signo);
  });
}

void HoldStopsFromTheTerminal() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int signo : kStopsFromTheTerminal) sigaddset(&stops, signo);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void InstallLaterSignalHandlers() {
  sigset_t later;
  sigemptyset(&later);
  ForEachLater([&](int signo) {
    if (!Install(signo, Ending, kEndingFlags, &gEndingSet)) sigdelset(&gEndingSet, signo);
    if (!sigismember(&gMaskAtStart, signo)) sigaddset(&later, signo);
  });
  HoldStopsFromTheTerminal();
  for (int signo : kStopsFromTheTerminal) {
    if (!Install(signo, Note, 0)) continue;
    sigdelset(&gWaitMask, signo);
    sigdelset(&gWaitMaskWithEnding, signo);
  }
  pthread_sigmask(SIG_UNBLOCK, &later, nullptr);
}

bool IgnoredAtStart(int signo) { return signo > 0 && signo < kSignals && gIgnoredAtStart[signo]; }

bool StoppedByTheTerminal() {
  struct sigaction now{};
  sigaction(SIGTTOU, nullptr, &now);
  sigset_t blocked;
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  return now.sa_handler != SIG_IGN && sigismember(&blocked, SIGTTOU) == 0;
}

const sigset_t& WaitMask(bool withEnding) { return withEnding ? gWaitMaskWithEnding : gWaitMask; }

stack_t UseAlternateStack(void* stack, std::size_t size) {
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = size;
  stack_t previous{};
  sigaltstack(&alternate, &previous);
  return previous;
}

void PutBackAlternateStack(const stack_t& previous) {
  if ((previous.ss_flags & SS_DISABLE) != 0) {
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
  } else {
    sigaltstack(&previous, nullptr);
  }
}

void BlockEndingSignals(sigset_t& previous) { pthread_sigmask(SIG_BLOCK, &gEndingSet, &previous); }
void RestoreMask(const sigset_t& previous) { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

EndingSignalsHeld::EndingSignalsHeld() { pthread_sigmask(SIG_BLOCK, &gEndingSet, &previous_); }
EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int TakeNotedSignal() {
  std::uint64_t noted = gNoted.load();
  while (noted != 0) {
    int bit = __builtin_ctzll(noted);
    if (gNoted.compare_exchange_weak(noted, noted & ~(std::uint64_t{1} << bit))) return bit + 1;
  }
  return 0;
}

namespace {

// signo with its default action, let through in the calling thread while
// send sends it. A signal sent to the process itself is delivered to the
// calling thread before the call that sent it returns, so the stop comes
// here; once continued, signo is blocked and noted again.
template <typename Send>
void SendDefault(int signo, Send send) {
  Handle(signo, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  send();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  Handle(signo, Note, 0);
}

}  // namespace

void RaiseDefault(int signo) {
  SendDefault(signo, [signo] { raise(signo); });
}

void StopJob(int signo) {
  SendDefault(signo, [signo] { kill(0, signo); });
}

}  // namespace zavelo::platform
