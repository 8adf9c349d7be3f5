#include "printing/device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "printing/device_fault.h"

namespace zavelo::printing {

PrinterDevice::~PrinterDevice() {
  if (fd_ >= 0) close(fd_);
}

void PrinterDevice::Open() {
  if (fd_ >= 0) return;
  fd_ = open(path_, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  openError_ = fd_ < 0 ? errno : 0;
}

PrinterResult PrinterDevice::Write(std::string_view bytes) {
  if (fd_ < 0) return PrinterResultFromErrno(openError_ != 0 ? openError_ : EBADF);
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return PrinterResultFromErrno(errno);
    if (n == 0) return PrinterResultFromErrno(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace zavelo::printing
