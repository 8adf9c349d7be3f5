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

// Waits up to waitMs (for ever if negative) for fd to take bytes.
bool Writable(int fd, int waitMs) {
  pollfd wanted{fd, POLLOUT, 0};
  int ready;
  while ((ready = poll(&wanted, 1, waitMs)) < 0 && errno == EINTR) {
  }
  return ready > 0 && (wanted.revents & POLLOUT) != 0;
}

// What a terminal that can take any bytes takes at once.
constexpr std::size_t kTakenAtOnce = 256;

}  // namespace

bool WriteWithin(int fd, const char* bytes, std::size_t count, int waitMs) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (count > 0) {
    int left = waitMs < 0 ? -1 : std::max(0, waitMs - MillisecondsSince(start));
    std::size_t chunk = count;
    if (waitMs >= 0) {
      if (!Writable(fd, left)) {
        errno = EAGAIN;
        return false;
      }
      chunk = std::min(count, kTakenAtOnce);
    }
    ssize_t n = write(fd, bytes, chunk);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!Writable(fd, left)) {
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
