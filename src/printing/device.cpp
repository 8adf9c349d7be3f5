/*
 * Keeps one descriptor from the first open that succeeds until destruction, and reports errors as
 * printer results.
 */
#include "printing/device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "printing/device_fault.h"
#include "printing/write_all.h"

namespace zavelo::printing {

PrinterDevice::~PrinterDevice() {
  if (fd_ >= 0) close(fd_);
}

void PrinterDevice::Open() {
  if (fd_ >= 0) return;
  // Without O_NONBLOCK a busy device could stall the program here or in Write.
  fd_ = open(path_, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  openError_ = fd_ < 0 ? errno : 0;
}

PrinterResult PrinterDevice::Write(std::string_view bytes) {
  // EBADF covers a write before any Open.
  if (fd_ < 0) return PrinterResultFromErrno(openError_ != 0 ? openError_ : EBADF);
  if (WriteAll(fd_, bytes) < bytes.size()) return PrinterResultFromErrno(errno);
  return {};
}

}  // namespace zavelo::printing
