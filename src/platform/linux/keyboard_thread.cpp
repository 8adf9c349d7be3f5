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
#include "platform/linux/restore.h"
#include "platform/linux/signals.h"

namespace zavelo::platform {

namespace {

// The thread needs little. Its stack is part of the program's image, so
// that a limit on memory too low for it refuses the program at its start,
// not once its first screen is out: measured, with a stack mapped when the
// thread starts, ulimit -v 3000 and 3500 draw the menu and then fail with
// "cannot start"; with this one the program runs under both. The alternate
// stack is where its ending handler runs, even after the stack overflowed.
// The thread sanitizer's runtime takes much more of it.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kStackBytes = 1024 * 1024;
#else
constexpr std::size_t kStackBytes = 256 * 1024;
#endif
alignas(64) char gStack[kStackBytes];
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
  if (running_.load()) return 0;
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes)) return error;
  pthread_attr_setstack(&attributes, gStack, sizeof gStack);
  sigset_t mask;
  BlockEndingSignals(mask);  // the thread takes them only in its wait, once the terminal is raw
  int error = pthread_create(&thread_, &attributes, &KeyboardThread::Main, this);
  RestoreMask(mask);
  pthread_attr_destroy(&attributes);
  running_.store(error == 0);
  return error;
}

void KeyboardThread::ReadKeys(int keyFd) {
  keyFd_.store(keyFd);
  Signal(nudgeFd_);
}

void KeyboardThread::Nudge() { Signal(nudgeFd_); }

bool KeyboardThread::reading() const { return keyFd_.load() >= 0 && gTerminal.life.load() == Life::Ours; }

void KeyboardThread::Stop() {
  if (!running_.exchange(false)) return;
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

// While the terminal is lent, or not the program's, the thread waits only
// for the stop, a nudge and signals.
void KeyboardThread::Run() {
  for (;;) {
    bool read = reading() && !lent_.load();
    pollfd fds[3] = {{stopFd_, POLLIN, 0}, {nudgeFd_, POLLIN, 0}, {keyFd_.load(), POLLIN, 0}};
    timespec escWait{0, KeyDecoder::kEscWaitMs * 1000000L};
    bool taken = gTerminal.life.load() != Life::Starting;
    int ready = ppoll(fds, read ? 3 : 2, read && AwaitingEsc() ? &escWait : nullptr, &WaitMask(taken));
    if (ready < 0) {
      while (int signo = TakeNotedSignal()) events_.SignalArrived(signo);
      continue;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0) Drain(nudgeFd_);
    if (!read) continue;
    std::size_t keys;
    Found found = Found::Keys;
    {
      std::lock_guard lock(reading_);
      if (lent_.load()) continue;
      keys = ready == 0 ? TimeOut() : fds[2].revents != 0 ? Read(fds[2].revents, false, found) : 0;
    }
    if (keys > 0) events_.KeysArrived();
    Report(found);
  }
}

// Outside the reading lock: a stop holds the process where it is.
void KeyboardThread::Report(Found found) {
  if (found == Found::Suspend) events_.SuspendKey();
  if (found == Found::Refused) events_.ReadRefused();
  if (found == Found::Gone) events_.TerminalGone();
}

void KeyboardThread::Lend() {
  if (lent_.exchange(true)) return;
  Signal(nudgeFd_);
  std::lock_guard lock(reading_);  // a read begun on the thread ends first
}

void KeyboardThread::TakeReadingBack() {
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
    Found found = Found::Keys;
    {
      std::lock_guard lock(reading_);
      keys = ready == 0 ? TimeOut() : fds[1].revents != 0 ? Read(fds[1].revents, true, found) : 0;
    }
    if (found != Found::Keys) {
      TakeReadingBack();
      Report(found);
      return;
    }
    if (keys > 0 || fds[0].revents != 0) break;
  }
  if (enterRead_) TakeReadingBack();
}

bool KeyboardThread::AwaitingEsc() {
  std::lock_guard lock(reading_);
  return decoder_.AwaitingEsc();
}

// A lone Esc has waited long enough. Called with reading_ held.
std::size_t KeyboardThread::TimeOut() {
  decoder_.EscTimeout(keys_);
  Found found = Found::Keys;
  return Deliver(found);
}

// Reads what the terminal has, without waiting. Unless the terminal is lent
// to it (the waiting thread), a reader first makes sure the other has not
// taken the bytes meanwhile. A hang-up, an error or the end of the terminal
// is noted, and so is a read refused because the program is in the
// terminal's background (SIGTTIN is blocked in both threads, so such a read
// fails instead of stopping the program). Called with reading_ held; the
// keys delivered.
std::size_t KeyboardThread::Read(short revents, bool lentToMe, Found& found) {
  if (!reading()) return 0;  // given back since the wait began
  int fd = keyFd_.load();
  bool hungUp = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (!lentToMe || hungUp) {
    int available = 0;
    if (ioctl(fd, FIONREAD, &available) != 0) available = -1;
    if (available <= 0) {
      if (available < 0 || hungUp) found = Found::Gone;
      return 0;
    }
  }
  unsigned char bytes[256];
  ssize_t count = read(fd, bytes, sizeof bytes);
  if (count <= 0) {
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    if (count < 0 && errno == EIO && InBackground(fd)) {
      found = Found::Refused;
      return 0;
    }
    found = Found::Gone;
    return 0;
  }
  decoder_.Feed(bytes, static_cast<std::size_t>(count), keys_);
  return Deliver(found);
}

// The suspend key never reaches the watcher: like a terminal's own suspend
// character, it stops the program wherever it is, once the keys before it
// are the program's; and, as that character discards what was typed before
// it reached the terminal's reader, the keys read after it are not the
// program's, and are dropped (a lone Esc waiting for more among them).
std::size_t KeyboardThread::Deliver(Found& found) {
  std::size_t count = 0;
  bool suspend = false;
  for (Key key : keys_) {
    if (key.code == KeyCode::Suspend) {
      suspend = true;
      break;
    }
    enterRead_ = enterRead_ || key.code == KeyCode::Enter;
    queue_.Arrive(key);
    ++count;
  }
  keys_.clear();
  if (suspend) {
    decoder_.EscTimeout(keys_);
    keys_.clear();
    found = Found::Suspend;
  }
  return count;
}

}  // namespace zavelo::platform
