#include "platform/linux/descriptors.h"

#include <fcntl.h>

#include <cerrno>

namespace zavelo::platform {

int StandardDescriptors::Take() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed_[fd] = true;
    // The lowest free descriptor is fd itself.
    if (open("/dev/null", O_RDWR) != fd) return errno != 0 ? errno : EBADF;
  }
  return 0;
}

}  // namespace zavelo::platform
