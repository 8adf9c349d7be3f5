#include "platform/linux/keyboard_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/linux/job_control.h"
#include "platform/linux/signals.h"

namespace zavelo::platform {

namespace {

// The thread needs little. Its stack is part of the program's image, so
// that a limit on memory too low for it refuses the program at its start,
// not once its first screen is out: measured, with a stack mapped when the
// thread starts, ulimit -v 3000 and 3500 draw the menu and then fail with
// "cannot start"; with this one the program runs under both. The alternate
// stack is where its ending handler runs, even after the stack overflowed.
alignas(64) char gStack[256 * 1024];
char gAltStack[64 * 1024];

void Signal(int fd) {
  std::uint64_t one = 1;
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void Drain(int fd) {
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = read(fd, &count, sizeof count);
}

}  // namespace

KeyboardThread::~KeyboardThread() {
  Stop();
  if (stopFd_ >= 0) close(stopFd_);
  if (nudgeFd_ >= 0) close(nudgeFd_);
}

int KeyboardThread::Open() {
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (stopFd_ < 0) return errno;
  nudgeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (nudgeFd_ < 0) return errno;
  return 0;
}

int KeyboardThread::Start() {
  if (running_) return 0;
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes)) return error;
  pthread_attr_setstack(&attributes, gStack, sizeof gStack);
  sigset_t mask;
  BlockEndingSignals(mask);  // the thread takes them only in its wait, once the terminal is raw
  int error = pthread_create(&thread_, &attributes, &KeyboardThread::Main, this);
  RestoreMask(mask);
  pthread_attr_destroy(&attributes);
  running_ = error == 0;
  return error;
}

void KeyboardThread::ReadKeys(int keyFd) {
  keyFd_.store(keyFd);
  raw_.store(true);
  ours_.store(true);
  Signal(nudgeFd_);
}

void KeyboardThread::StopReading() {
  ours_.store(false);
  Signal(nudgeFd_);
}

void KeyboardThread::Stop() {
  if (!running_) return;
  running_ = false;
  Signal(stopFd_);
  pthread_join(thread_, nullptr);
}

void KeyboardThread::UseKeys(std::vector<KeyString> strings, CharacterSet set) {
  std::lock_guard lock(reading_);
  decoder_.UseKeyStrings(std::move(strings));
  decoder_.UseCharacterSet(set);
}

void* KeyboardThread::Main(void* self) {
  stack_t previous = UseAlternateStack(gAltStack, sizeof gAltStack);
  static_cast<KeyboardThread*>(self)->Run();
  PutBackAlternateStack(previous);
  return nullptr;
}

// While the terminal is lent, or not yet raw, the thread waits only for the
// stop, a nudge and signals.
void KeyboardThread::Run() {
  for (;;) {
    bool read = reading() && !lent_.load();
    pollfd fds[3] = {{stopFd_, POLLIN, 0}, {nudgeFd_, POLLIN, 0}, {keyFd_.load(), POLLIN, 0}};
    timespec escWait{0, KeyDecoder::kEscWaitMs * 1000000L};
    int ready = ppoll(fds, read ? 3 : 2, read && AwaitingEsc() ? &escWait : nullptr, &WaitMask(raw_.load()));
    if (ready < 0) {
      while (int signo = TakeNotedSignal()) events_.SignalArrived(signo);
      continue;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0) Drain(nudgeFd_);
    if (!read) continue;
    std::size_t keys;
    {
      std::lock_guard lock(reading_);
      if (lent_.load()) continue;
      keys = ready == 0 ? TimeOut() : fds[2].revents != 0 ? Read(fds[2].revents, false) : 0;
    }
    if (keys > 0) events_.KeysArrived();
    Report();
  }
}

// What a read found besides keys.
void KeyboardThread::Report() {
  if (background_.exchange(false)) events_.InBackground();
  if (gone_.load()) events_.TerminalGone();
}

void KeyboardThread::Lend() {
  if (lent_.exchange(true)) return;
  Signal(nudgeFd_);
  std::lock_guard lock(reading_);  // a read begun on the thread ends first
}

void KeyboardThread::GiveBack() {
  if (!lent_.exchange(false)) return;
  Signal(nudgeFd_);
}

void KeyboardThread::WaitHere(int wakeFd) {
  Lend();
  enterRead_ = false;
  for (;;) {
    bool read = reading();
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {keyFd_.load(), POLLIN, 0}};
    int ready = poll(fds, read ? 2 : 1, read && AwaitingEsc() ? KeyDecoder::kEscWaitMs : -1);
    if (ready < 0) continue;
    if (fds[0].revents != 0) Drain(wakeFd);
    std::size_t keys;
    {
      std::lock_guard lock(reading_);
      keys = ready == 0 ? TimeOut() : fds[1].revents != 0 ? Read(fds[1].revents, true) : 0;
    }
    if (gone_.load() || background_.load()) {
      GiveBack();
      Report();
      return;
    }
    if (keys > 0 || fds[0].revents != 0) break;
  }
  if (enterRead_) GiveBack();
}

bool KeyboardThread::AwaitingEsc() {
  std::lock_guard lock(reading_);
  return decoder_.AwaitingEsc();
}

// A lone Esc has waited long enough. Called with reading_ held.
std::size_t KeyboardThread::TimeOut() {
  decoder_.EscTimeout(keys_);
  return Deliver();
}

// Reads what the terminal has, without waiting. Unless the terminal is lent
// to it (the waiting thread), a reader first makes sure the other has not
// taken the bytes meanwhile. A hang-up, an error or the end of the terminal
// is noted, and so is a read refused because the program is in the
// terminal's background (SIGTTIN is blocked in both threads, so such a read
// fails instead of stopping the program). Called with reading_ held; the
// keys delivered.
std::size_t KeyboardThread::Read(short revents, bool lentToMe) {
  if (!reading()) return 0;  // given back since the wait began
  int fd = keyFd_.load();
  bool hungUp = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (!lentToMe || hungUp) {
    int available = 0;
    if (ioctl(fd, FIONREAD, &available) != 0) available = -1;
    if (available <= 0) {
      if (available < 0 || hungUp) gone_.store(true);
      return 0;
    }
  }
  unsigned char bytes[256];
  ssize_t count = read(fd, bytes, sizeof bytes);
  if (count <= 0) {
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    if (count < 0 && errno == EIO && InBackground(fd)) {
      background_.store(true);
      return 0;
    }
    gone_.store(true);
    return 0;
  }
  decoder_.Feed(bytes, static_cast<std::size_t>(count), keys_);
  return Deliver();
}

// The suspend key never reaches the queue: like a terminal's own suspend
// character, it acts at once, wherever the program is.
std::size_t KeyboardThread::Deliver() {
  std::size_t count = 0;
  for (Key key : keys_) {
    if (key.code == KeyCode::Suspend) {
      events_.SuspendKey();
      continue;
    }
    enterRead_ = enterRead_ || key.code == KeyCode::Enter;
    queue_.Arrive(key);
    ++count;
  }
  keys_.clear();
  return count;
}

}  // namespace zavelo::platform
