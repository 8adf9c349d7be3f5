// The terminal the program draws on and reads its keys from, and the one
// place that puts it back as it was found. Restoring is idempotent and made
// only of async-signal-safe calls, so every way out can use it: the normal
// end, a fatal signal, a crash, a stop.
#pragma once

namespace zavelo::platform {

struct TerminalSize {
  int rows = 0;  // 0 when the terminal does not say
  int columns = 0;
};

class Terminal {
 public:
  // The display is the terminal on standard output, or else the controlling
  // terminal, or else there is none.
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool present() const { return displayFd_ >= 0; }
  int displayFd() const { return displayFd_; }
  // Where keys are read: standard input when it is this terminal.
  int keyFd() const { return keyFd_; }
  bool onStdout() const { return displayFd_ == 1; }
  bool onStdin() const { return keyFd_ == 0; }
  // Whether fd is this same terminal (a message for it need not be repeated).
  bool Shows(int fd) const;

  TerminalSize Size() const;
  bool InForeground() const;

  // Remembers the settings as they are now, then switches to raw mode: no
  // echo, no line editing, no signals or flow control from keys, no
  // translation of input or output. Already raw, it only sets raw mode again.
  void EnterRaw();
  // Shows the cursor and puts the remembered settings back. With leaveLine
  // the cursor first moves to the start of the next row, unless it is there.
  static void Restore(bool leaveLine);
  // The renderer tells where the cursor stands after each frame.
  static void NoteCursorAtLineStart(bool atLineStart);

 private:
  int displayFd_ = -1;
  int keyFd_ = -1;
  int ownFd_ = -1;
  int ownKeyFd_ = -1;
};

}  // namespace zavelo::platform
