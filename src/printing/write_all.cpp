/*
 * Loops over write, resuming after a short count at the first unwritten byte.
 */
#include "printing/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace zavelo::printing {

std::size_t WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // write sets errno only on -1; without this the caller would read a stale value.
      if (n == 0) errno = EIO;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  return written;
}

}  // namespace zavelo::printing
