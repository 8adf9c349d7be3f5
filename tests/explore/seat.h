// Where the real program runs while a sequence is played: a tmux pane with
// an interactive shell, or a pseudo-terminal of the explorer's own. The
// driver reads the terminal and the program through this, and acts on them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zavelo::explore {

// The terminal at one look.
struct View {
  std::vector<std::string> rows;  // as many as the terminal has, trailing blanks removed
  int columns = 80;
  int height = 25;
  int cursorRow = 1;  // 1-based
  int cursorColumn = 1;
  bool cursorShown = true;
  bool keypadAny = false;  // either half of keypad-transmit mode
  bool keypadAll = false;  // both halves the terminal's description switches
  bool raw = false;        // in raw mode, every flag of it (raw_modes.h)
  std::size_t output = 0;  // bytes the terminal has received from its programs so far
  int bells = 0;           // of those, bells

  bool small() const { return columns < 80 || height < 24; }
  friend bool operator==(const View&, const View&) = default;
};

enum class Activity {
  Waiting,  // its main thread waits in the kernel for input
  Busy,
  Stopped,
  Gone,
};

// Where the program's printing goes: a scheduler of the explorer's own.
struct PrintSettings {
  std::string server;      // CUPS_SERVER
  std::string serverRoot;  // CUPS_SERVERROOT
  std::string home;
};

class Seat {
 public:
  virtual ~Seat() = default;

  // Starts the program, with the bytes typed ahead written at once after
  // the command (or as it starts); false with why when that cannot be done.
  virtual bool Start(std::string& why, const std::string& typedAhead) = 0;
  virtual View Look() = 0;
  virtual Activity Program() = 0;
  // Keys sent to the terminal that nobody has read yet.
  virtual bool InputPending() = 0;
  // Bytes as one write, as a terminal sends a burst of keys.
  virtual void Send(const std::string& bytes) = 0;
  virtual void Signal(int signo) = 0;
  virtual void Resize(int columns, int rows) = 0;
  // The terminal goes away: the pane is killed, the pty's other end closed.
  virtual void HangUp() = 0;
  // The terminal stops taking the program's output, or takes it again.
  virtual void Stall(bool stalled) = 0;
  // After the end: the status as a shell gives it (128 + n for signal n).
  virtual std::optional<int> Status() = 0;

  // The shell, where there is one.
  virtual bool HasShell() const { return false; }
  virtual bool ShellHasTerminal() { return false; }
  // How many prompts the shell has shown since the program started.
  virtual int Prompts() { return 0; }
  // Types a command line and Enter at the shell, and the bytes typed ahead
  // in the same write.
  virtual void Type(const std::string&, const std::string& = "") {}
  // Runs `stty -g` at the shell: what differs from before the program
  // started, empty when nothing does.
  virtual std::string ShellModesDiffer() { return {}; }

  // The rows whose text is shown in an attribute other than the terminal's
  // default (the program draws in its default only); empty when none is.
  virtual std::string Attributed() { return {}; }

  // At the end, the terminal's modes as the program found them (the pty);
  // after its own end, also nothing in its output a terminal cannot show.
  virtual std::string ModesDiffer(bool) { return {}; }
};

}  // namespace zavelo::explore
