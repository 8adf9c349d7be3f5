#include "platform/linux/stdin_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zavelo::platform {

std::optional<Key> StdinReader::Next() {
  for (;;) {
    while (start_ < end_) {
      if (std::optional<Key> key = keys_.Feed(buffer_[start_++])) return key;
    }
    if (ended_) return Key{KeyCode::EndOfInput};
    if (!Fill()) return std::nullopt;
  }
}

// False when nothing is there yet.
bool StdinReader::Fill() {
  pollfd fd{0, POLLIN, 0};
  if (poll(&fd, 1, 0) == 0) return false;
  ssize_t count = read(0, buffer_, sizeof buffer_);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    ended_ = true;
  } else {
    start_ = 0;
    end_ = static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace zavelo::platform
