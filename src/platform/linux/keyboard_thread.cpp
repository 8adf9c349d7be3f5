#include "platform/linux/keyboard_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/linux/signals.h"

namespace zavelo::platform {

KeyboardThread::KeyboardThread(int keyFd, KeyQueue& queue, KeyboardEvents& events)
    : keyFd_(keyFd), stopFd_(eventfd(0, EFD_CLOEXEC)), queue_(queue), events_(events) {}

KeyboardThread::~KeyboardThread() {
  Stop();
  if (stopFd_ >= 0) close(stopFd_);
}

void KeyboardThread::Start() { thread_ = std::thread(&KeyboardThread::Run, this); }

void KeyboardThread::Stop() {
  if (!thread_.joinable()) return;
  std::uint64_t one = 1;
  while (write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  thread_.join();
}

void KeyboardThread::Run() {
  pollfd fds[2] = {{stopFd_, POLLIN, 0}, {keyFd_, POLLIN, 0}};
  for (;;) {
    timespec escWait{0, KeyDecoder::kEscWaitMs * 1000000L};
    int ready = ppoll(fds, keyFd_ >= 0 ? 2 : 1, decoder_.AwaitingEsc() ? &escWait : nullptr,
                      &WaitMask());
    if (ready < 0) {
      while (int signo = TakeNotedSignal()) events_.SignalArrived(signo);
      continue;
    }
    if (ready == 0) {
      decoder_.EscTimeout(keys_);
      Deliver();
      continue;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents != 0 && !ReadKeys()) fds[1].fd = -1;  // the terminal is gone

  }
}

// False once the terminal has nothing more to give.
bool KeyboardThread::ReadKeys() {
  unsigned char bytes[256];
  ssize_t count = read(keyFd_, bytes, sizeof bytes);
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) return false;
  decoder_.Feed(bytes, static_cast<std::size_t>(count), keys_);
  Deliver();
  return true;
}

void KeyboardThread::Deliver() {
  if (keys_.empty()) return;
  for (Key key : keys_) queue_.Arrive(key);
  keys_.clear();
  events_.KeysArrived();
}

}  // namespace zavelo::platform
