#include "platform/linux/write_within.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zavelo::platform {

namespace {

int MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// A wait without end is made of waits this long, so that keepWriting is
// asked now and then.
constexpr int kWaitSliceMs = 100;

enum class Wait { Ready, Failed, Abandoned };

// Waits up to waitMs (for ever if negative) for fd to take bytes; a wait
// without end asks keepWriting after each slice.
Wait Writable(int fd, int waitMs, KeepWriting keepWriting) {
  pollfd wanted{fd, POLLOUT, 0};
  for (;;) {
    int slice = keepWriting == nullptr ? waitMs : waitMs < 0 ? kWaitSliceMs : std::min(waitMs, kWaitSliceMs);
    int ready = poll(&wanted, 1, slice);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0) return (wanted.revents & POLLOUT) != 0 ? Wait::Ready : Wait::Failed;
    if (ready < 0 || keepWriting == nullptr) return Wait::Failed;
    if (!keepWriting()) return Wait::Abandoned;
    if (waitMs >= 0 && (waitMs -= slice) <= 0) return Wait::Failed;
  }
}

// What a terminal that can take any bytes takes at once.
constexpr std::size_t kTakenAtOnce = 256;

}  // namespace

bool WriteWithin(int fd, const char* bytes, std::size_t count, int waitMs, KeepWriting keepWriting,
                 bool nonBlocking) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  // A blocking descriptor that must not wait inside write.
  bool inParts = !nonBlocking && (waitMs >= 0 || keepWriting != nullptr);
  while (count > 0) {
    int left = waitMs < 0 ? -1 : std::max(0, waitMs - MillisecondsSince(start));
    std::size_t chunk = inParts ? std::min(count, kTakenAtOnce) : count;
    if (waitMs >= 0 || inParts) {
      Wait wait = Writable(fd, left, keepWriting);
      if (wait == Wait::Abandoned) return true;
      if (wait == Wait::Failed) {
        errno = EAGAIN;
        return false;
      }
    }
    ssize_t n = write(fd, bytes, chunk);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      Wait wait = Writable(fd, left, keepWriting);
      if (wait == Wait::Abandoned || (keepWriting != nullptr && !keepWriting())) return true;
      if (wait == Wait::Failed) {
        errno = EAGAIN;
        return false;
      }
    } else {
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

}  // namespace zavelo::platform
