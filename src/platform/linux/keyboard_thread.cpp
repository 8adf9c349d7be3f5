#include "platform/linux/keyboard_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/linux/signals.h"

namespace zavelo::platform {

namespace {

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

KeyboardThread::KeyboardThread(int keyFd, KeyQueue& queue, KeyboardEvents& events)
    : keyFd_(keyFd),
      stopFd_(eventfd(0, EFD_CLOEXEC)),
      nudgeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      queue_(queue),
      events_(events) {}

KeyboardThread::~KeyboardThread() {
  Stop();
  if (stopFd_ >= 0) close(stopFd_);
  if (nudgeFd_ >= 0) close(nudgeFd_);
}

void KeyboardThread::Start() { thread_ = std::thread(&KeyboardThread::Run, this); }

void KeyboardThread::Stop() {
  if (!thread_.joinable()) return;
  Signal(stopFd_);
  thread_.join();
}

// While the terminal is lent, the thread waits only for the stop, a nudge
// and signals.
void KeyboardThread::Run() {
  for (;;) {
    bool reading = keyFd_ >= 0 && !terminalGone_ && !lent_.load();
    pollfd fds[3] = {{stopFd_, POLLIN, 0}, {nudgeFd_, POLLIN, 0}, {keyFd_, POLLIN, 0}};
    timespec escWait{0, KeyDecoder::kEscWaitMs * 1000000L};
    int ready = ppoll(fds, reading ? 3 : 2, reading && AwaitingEsc() ? &escWait : nullptr, &WaitMask());
    if (ready < 0) {
      while (int signo = TakeNotedSignal()) events_.SignalArrived(signo);
      continue;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0) Drain(nudgeFd_);
    if (!reading) continue;
    std::lock_guard lock(reading_);
    if (lent_.load()) continue;
    std::size_t keys = ready == 0 ? TimeOut() : fds[2].revents != 0 ? Read(fds[2].revents, false) : 0;
    if (keys > 0) events_.KeysArrived();
  }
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
    bool reading = keyFd_ >= 0 && !terminalGone_;
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {keyFd_, POLLIN, 0}};
    int ready = poll(fds, reading ? 2 : 1, reading && AwaitingEsc() ? KeyDecoder::kEscWaitMs : -1);
    if (ready < 0) continue;
    if (fds[0].revents != 0) Drain(wakeFd);
    std::size_t keys;
    {
      std::lock_guard lock(reading_);
      keys = ready == 0 ? TimeOut() : fds[1].revents != 0 ? Read(fds[1].revents, true) : 0;
    }
    if (keys > 0 || fds[0].revents != 0 || terminalGone_) break;
  }
  if (enterRead_ || terminalGone_) GiveBack();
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
// taken the bytes meanwhile. Called with reading_ held; the keys delivered.
std::size_t KeyboardThread::Read(short revents, bool lentToMe) {
  bool hungUp = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (!lentToMe || hungUp) {
    int available = 0;
    if (ioctl(keyFd_, FIONREAD, &available) != 0) available = -1;
    if (available <= 0) {
      if (available < 0 || hungUp) terminalGone_ = true;
      return 0;
    }
  }
  unsigned char bytes[256];
  ssize_t count = read(keyFd_, bytes, sizeof bytes);
  if (count <= 0) {
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) terminalGone_ = true;
    return 0;
  }
  decoder_.Feed(bytes, static_cast<std::size_t>(count), keys_);
  return Deliver();
}

std::size_t KeyboardThread::Deliver() {
  std::size_t count = keys_.size();
  enterRead_ = enterRead_ || std::any_of(keys_.begin(), keys_.end(),
                                         [](Key key) { return key.code == KeyCode::Enter; });
  for (Key key : keys_) queue_.Arrive(key);
  keys_.clear();
  return count;
}

}  // namespace zavelo::platform
