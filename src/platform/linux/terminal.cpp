#include "platform/linux/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

namespace zavelo::platform {

namespace {

// Errors that mean the run lacks a resource, not that it has no terminal.
bool OutOfResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// The terminal device behind fd. A descriptor opened from /dev/tty reports
// /dev/tty's own number in fstat, never the real terminal's; this one is.
bool DeviceOf(int fd, unsigned int& device) { return ioctl(fd, TIOCGDEV, &device) == 0; }

bool SameTerminal(int a, int b) {
  unsigned int deviceA = 0;
  unsigned int deviceB = 0;
  if (DeviceOf(a, deviceA) && DeviceOf(b, deviceB)) return deviceA == deviceB;
  char nameA[128];
  char nameB[128];
  return ttyname_r(a, nameA, sizeof nameA) == 0 && ttyname_r(b, nameB, sizeof nameB) == 0 &&
         std::strcmp(nameA, nameB) == 0;
}

bool Readable(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

}  // namespace

Terminal::~Terminal() {
  for (int fd : {ownRw_, ownKeyFd_, ownFd_}) {
    if (fd >= 0) close(fd);
  }
}

// The display is the controlling terminal. Standard output is it when it is
// that same terminal; a terminal other than that one is another device, which
// gets the lines as a file would. Without a controlling terminal (a session
// of its own, as under setsid), a terminal on standard output is the display.
int Terminal::Open() {
  int controlling = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controlling < 0 && OutOfResources(errno)) return errno;
  if (isatty(1) && (controlling < 0 || SameTerminal(1, controlling))) {
    if (controlling >= 0) close(controlling);
    displayFd_ = 1;
  } else {
    if (controlling < 0) return 0;
    ownFd_ = controlling;
    displayFd_ = ownFd_;
  }
  if (isatty(0) && SameTerminal(0, displayFd_)) {
    keyFd_ = 0;
  } else if (Readable(displayFd_)) {
    keyFd_ = displayFd_;
  } else {
    // Standard output opened for writing only: the keys come from the
    // controlling terminal, if that is the display.
    ownKeyFd_ = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (ownKeyFd_ < 0 && OutOfResources(errno)) return errno;
    if (ownKeyFd_ >= 0 && SameTerminal(ownKeyFd_, displayFd_)) keyFd_ = ownKeyFd_;
  }
  return 0;
}

// Opening the terminal again through /proc gives a description of its own,
// whose flags nobody else shares or changes.
void Terminal::OpenOwn() {
  if (displayFd_ < 0 || ownRw_ >= 0) return;
  std::string path = "/proc/self/fd/" + std::to_string(displayFd_);
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  if (SameTerminal(fd, displayFd_)) {
    ownRw_ = fd;
  } else {
    close(fd);
  }
}

bool Terminal::Shows(int fd) const {
  return displayFd_ >= 0 && isatty(fd) && SameTerminal(fd, displayFd_);
}

TerminalSize Terminal::Size() const {
  winsize size{};
  if (displayFd_ < 0 || ioctl(displayFd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

bool Terminal::InForeground() const {
  if (displayFd_ < 0) return true;
  pid_t group = tcgetpgrp(displayFd_);
  return group < 0 || group == getpgrp();
}

}  // namespace zavelo::platform
