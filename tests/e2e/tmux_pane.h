// A real terminal for the end-to-end tests: a tmux pane on a private server,
// running one command. Keys go in with send-keys; the screen and the cursor
// are read back; every wait polls until its condition holds or a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zavelo::e2e {

using Rows = std::vector<std::string>;  // the screen, trailing blanks removed

// A temporary folder, removed with its files at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// The server's socket is in a folder of the pane's own, removed with the
// server: nothing is left in /tmp/tmux-<uid>. The pane's shells keep no
// history file (HISTFILE empty): no ~/.bash_history is written, and nothing
// is written by a shell ending after the folder has gone.
class TmuxPane {
 public:
  TmuxPane(const std::string& command, int columns = 80, int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // tmux key names (Enter, Home, C-c, BSpace) or plain text, one word each.
  void Keys(std::initializer_list<std::string> keys);
  void Text(const std::string& text);
  // Exact bytes, given as hex: "1c".
  void Hex(const std::string& bytes);
  // Exact bytes, written to the terminal at once, as a burst of keys.
  void Bytes(std::string_view bytes);
  // Text as one paste: the terminal gets it in one write.
  void Paste(const std::string& text);
  void Resize(int columns, int rows);

  Rows Screen() const;
  // The screen with its cells' attributes, as SGR sequences where a cell's
  // attribute is not the terminal's default (tmux capture-pane -e).
  std::string ScreenWithAttributes() const;
  // 1-based, as the program counts.
  int CursorRow() const;
  int CursorColumn() const;
  int pid() const;
  // The pane's terminal device, and whether its cursor is shown.
  std::string Tty() const;
  bool CursorVisible() const;
  // Whether the terminal is in keypad-transmit mode.
  bool KeypadOn() const;
  // A tmux format read for the pane, such as "#{keypad_flag}".
  std::string Display(const std::string& format) const;
  // Everything the pane's programs write to it from now on is appended to
  // the file.
  void PipeOutput(const std::string& path);

  bool WaitFor(const std::function<bool(const Rows&)>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;
  bool WaitForRow(int row, const std::string& text) const;
  // The screen as one text, for failure messages.
  std::string Dump() const;

 private:
  std::string Tmux(std::vector<std::string> args) const;

  TempDir folder_;
  std::string socket_;
};

// Runs argv, waits for it, and returns what it wrote on standard output.
std::string Capture(const std::vector<std::string>& argv, int* status = nullptr);

std::string ReadFile(const std::string& path);

}  // namespace zavelo::e2e
