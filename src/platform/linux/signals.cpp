#include "platform/linux/signals.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/linux/terminal.h"

namespace zavelo::platform {

namespace {

constexpr std::array kAsyncSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<std::uint64_t> gNoted{0};
sigset_t gWaitMask;
char gAltStack[64 * 1024];

void NoteSignal(int signo) { gNoted.fetch_or(std::uint64_t{1} << signo); }

void CrashHandler(int signo) {
  Terminal::Restore(true);
  raise(signo);  // the handler was reset: once this returns, the default action ends the process
}

sigset_t AsyncSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kAsyncSignals) sigaddset(&set, signo);
  return set;
}

void Handle(int signo, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
}

}  // namespace

void InstallCrashHandlers() {
  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  sigaltstack(&stack, nullptr);
  for (int signo : kCrashSignals) Handle(signo, CrashHandler, SA_RESETHAND | SA_ONSTACK);
  Handle(SIGPIPE, SIG_IGN, 0);
}

void InstallAsyncSignalHandlers() {
  sigset_t set = AsyncSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  pthread_sigmask(SIG_BLOCK, nullptr, &gWaitMask);
  for (int signo : kAsyncSignals) {
    Handle(signo, NoteSignal, 0);
    sigdelset(&gWaitMask, signo);
  }
}

void RemoveAsyncSignalHandlers() {
  for (int signo : kAsyncSignals) Handle(signo, SIG_DFL, 0);
}

const sigset_t& WaitMask() { return gWaitMask; }

int TakeNotedSignal() {
  std::uint64_t noted = gNoted.load();
  while (noted != 0) {
    int signo = __builtin_ctzll(noted);
    std::uint64_t bit = std::uint64_t{1} << signo;
    if (gNoted.compare_exchange_weak(noted, noted & ~bit)) return signo;
  }
  return 0;
}

void RaiseDefault(int signo) {
  Handle(signo, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  Handle(signo, NoteSignal, 0);
}

}  // namespace zavelo::platform
