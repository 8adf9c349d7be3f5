// Which terminal the program talks to: the display (the controlling terminal,
// or standard output when that is a terminal and there is none) and where
// keys come from (standard input when it is that same terminal, else the
// display itself).
// One terminal has one reader. It also answers what the terminal's size is
// and whether the program is in its foreground.
#pragma once

namespace zavelo::platform {

struct TerminalSize {
  int rows = 0;  // 0 when the terminal does not say
  int columns = 0;
};

class Terminal {
 public:
  Terminal() = default;
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Finds the display and opens what it needs. A program with no terminal at
  // all is not a failure; the error of a descriptor it could not open is.
  int Open();

  // A description of the terminal of the program's own, non-blocking, for
  // reading keys and drawing once the first screen is out: a read or a write
  // on it never waits inside the kernel, where neither a stop nor a wake-up
  // could reach the thread. Where it cannot be had (no /proc), the shared
  // descriptors serve, as before.
  void OpenOwn();
  // The descriptor to draw on, and to read keys from (-1 when the terminal
  // cannot be read); the program's own one once opened.
  int drawFd() const { return ownRw_ >= 0 ? ownRw_ : displayFd_; }
  int readFd() const { return keyFd_ >= 0 && ownRw_ >= 0 ? ownRw_ : keyFd_; }
  // Whether drawFd() is the program's own, non-blocking one.
  bool ownOpen() const { return ownRw_ >= 0; }

  bool present() const { return displayFd_ >= 0; }
  int displayFd() const { return displayFd_; }
  // The keyboard: standard input when it is this terminal; -1 when the
  // terminal cannot be read.
  int keyFd() const { return keyFd_; }
  bool onStdout() const { return displayFd_ == 1; }
  bool onStdin() const { return keyFd_ == 0; }
  // Whether fd is this same terminal.
  bool Shows(int fd) const;

  TerminalSize Size() const;
  // False only when the terminal is the controlling one and another process
  // group has it.
  bool InForeground() const;

 private:
  int displayFd_ = -1;
  int keyFd_ = -1;
  int ownFd_ = -1;
  int ownKeyFd_ = -1;
  int ownRw_ = -1;
};

}  // namespace zavelo::platform
