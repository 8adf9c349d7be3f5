/*
 * Holds one descriptor until destruction and keeps a failed open's errno for Write to report.
 * Write alternates between WriteAll and WaitReady until the bytes are gone, the wait ends or an
 * error comes.
 */
#include "printing/device.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "printing/device_fault.h"
#include "printing/wait_ready.h"
#include "printing/write_all.h"

namespace zavelo::printing {

PrinterDevice::~PrinterDevice() {
  if (fd_ >= 0) close(fd_);
}

void PrinterDevice::Open() {
  if (fd_ >= 0) return;
  fd_ = open(path_, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  openError_ = fd_ < 0 ? errno : 0;
}

// The descriptor never blocks, so that a wait on it is the program's own,
// bounded and broken off by the break key.
PrinterResult PrinterDevice::Write(std::string_view bytes) {
  // With no error kept, Open has not been called yet, hence EBADF.
  if (fd_ < 0) return PrinterResultFromErrno(openError_ != 0 ? openError_ : EBADF);
  // One deadline covers the whole call; partial progress does not extend it.
  auto deadline = std::chrono::steady_clock::now() + kReadyWait;
  int wakeFd = -1;
  for (;;) {
    bytes.remove_prefix(WriteAll(fd_, bytes));
    if (bytes.empty()) return {};
    if (errno != EAGAIN) return PrinterResultFromErrno(errno);
    // Begun at most once per call, and only when the device takes no more.
    if (wakeFd < 0) wakeFd = wait_.BeginPrintWait();
    switch (WaitReady(fd_, POLLOUT, wakeFd, wait_, deadline)) {
      case Waited::Ready: break;
      case Waited::TimedOut: return PrinterResultFromErrno(ETIMEDOUT);
      case Waited::Broken: return {PrinterFault::Interrupted, 0};
      case Waited::Failed: return PrinterResultFromErrno(errno);
    }
  }
}

}  // namespace zavelo::printing
