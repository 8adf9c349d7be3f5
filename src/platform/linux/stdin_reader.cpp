#include "platform/linux/stdin_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/linux/job_control.h"

namespace zavelo::platform {

namespace {

// The error number as a key carries it, 0 for none. Every number Linux
// defines fits; one that did not would be reported as an input/output error.
std::uint8_t ErrorValue(int error) {
  if (error <= 0) return 0;
  return error <= UINT8_MAX ? static_cast<std::uint8_t>(error) : EIO;
}

}  // namespace

std::optional<Key> StdinReader::Next() {
  for (;;) {
    while (start_ < end_) {
      if (std::optional<Key> key = keys_.Feed(buffer_[start_++])) return key;
    }
    if (ended_) return Key{KeyCode::EndOfInput, ErrorValue(error_)};
    if (!Fill()) return std::nullopt;
  }
}

// False when nothing is there yet. A read that fails (a folder, a descriptor
// open only for writing) ends the input too, but keeps its error number.
bool StdinReader::Fill() {
  pollfd fd{0, POLLIN, 0};
  if (poll(&fd, 1, 0) == 0) return false;
  ssize_t count = read(0, buffer_, sizeof buffer_);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  // A terminal read from its background refuses the read: it is not the end.
  if (count < 0 && errno == EIO && InBackground(0)) return false;
  if (count <= 0) {
    ended_ = true;
    error_ = count < 0 ? errno : 0;
  } else {
    start_ = 0;
    end_ = static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace zavelo::platform
