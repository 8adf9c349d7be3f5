#include "platform/linux/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

namespace zavelo::platform {

namespace {

// Shared with signal handlers: plain data, written before raw mode is on.
int gFd = -1;
termios gSaved{};
termios gRawSettings{};
std::atomic<bool> gRaw{false};
std::atomic<bool> gAtLineStart{true};

void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

int OpenControllingTerminal(int flags) {
  return open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

Terminal::Terminal() {
  if (isatty(1)) {
    displayFd_ = 1;
  } else {
    ownFd_ = OpenControllingTerminal(O_RDWR);
    displayFd_ = ownFd_;
  }
  if (displayFd_ < 0) return;
  if (isatty(0) && Shows(0)) {
    keyFd_ = 0;
  } else if (ownFd_ >= 0) {
    keyFd_ = ownFd_;
  } else {
    ownKeyFd_ = OpenControllingTerminal(O_RDONLY);
    keyFd_ = ownKeyFd_;
  }
}

Terminal::~Terminal() {
  Restore(false);
  if (ownKeyFd_ >= 0) close(ownKeyFd_);
  if (ownFd_ >= 0) close(ownFd_);
}

bool Terminal::Shows(int fd) const {
  struct stat mine, theirs;
  if (displayFd_ < 0 || !isatty(fd)) return false;
  if (fstat(displayFd_, &mine) != 0 || fstat(fd, &theirs) != 0) return false;
  return mine.st_rdev == theirs.st_rdev;
}

TerminalSize Terminal::Size() const {
  winsize size{};
  if (displayFd_ < 0 || ioctl(displayFd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

bool Terminal::InForeground() const {
  return displayFd_ >= 0 && tcgetpgrp(displayFd_) == getpgrp();
}

void Terminal::EnterRaw() {
  if (displayFd_ < 0) return;
  if (gRaw.load()) {
    tcsetattr(displayFd_, TCSADRAIN, &gRawSettings);  // after a stop the shell may have changed them
    return;
  }
  termios settings;
  if (tcgetattr(displayFd_, &settings) != 0) return;
  gFd = displayFd_;
  gSaved = settings;
  settings.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  settings.c_oflag &= ~OPOST;
  settings.c_cflag |= CS8;
  settings.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  gRawSettings = settings;
  if (tcsetattr(displayFd_, TCSADRAIN, &settings) == 0) gRaw.store(true);
}

void Terminal::Restore(bool leaveLine) {
  if (!gRaw.exchange(false)) return;
  if (leaveLine && !gAtLineStart.load()) WriteAll(gFd, "\r\n", 2);
  WriteAll(gFd, "\x1b[?25h", 6);
  tcsetattr(gFd, TCSADRAIN, &gSaved);
}

void Terminal::NoteCursorAtLineStart(bool atLineStart) { gAtLineStart.store(atLineStart); }

}  // namespace zavelo::platform
