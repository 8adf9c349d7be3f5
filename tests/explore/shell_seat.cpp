#include "shell_seat.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ending.h"
#include "proc.h"
#include "raw_modes.h"

namespace zavelo::explore {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Quote;

constexpr auto kShellWait = std::chrono::seconds(10);


}  // namespace

ShellSeat::ShellSeat(std::string binary, PrintSettings printing)
    : binary_(std::move(binary)), printing_(std::move(printing)) {
  RemoveOnSignal(shell_.dir.path());
}

ShellSeat::~ShellSeat() {
  if (tty_ >= 0) close(tty_);
  ForgetOnSignal(shell_.dir.path());
}

// The shell notes the status of each command in a file of its own, and its
// terminal's modes, before the program starts; its print settings lead to
// the explorer's scheduler, and it keeps no history: not the user's file,
// nor one in its folder, which a shell ending after the folder is removed
// would make again.
bool ShellSeat::Start(std::string& why, const std::string& typedAhead) {
  bash_ = shell_.pane.pid();
  shell_.pane.PipeOutput(shell_.dir.File("output"));
  tty_ = open(shell_.pane.Tty().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty_ < 0) {
    why = "cannot open the pane's terminal " + shell_.pane.Tty();
    return false;
  }
  Type("HISTFILE=; export CUPS_SERVER=" + Quote(printing_.server) + " CUPS_SERVERROOT=" + Quote(printing_.serverRoot) +
       " HOME=" + Quote(printing_.home) + "; unset LPDEST PRINTER; PROMPT_COMMAND='echo $? >>" +
       shell_.dir.File("status") + "'; stty -g >" + shell_.dir.File("before"));
  if (!AwaitFile("before") || !AwaitFile("status")) {
    why = "the shell did not take its first command:\n" + shell_.pane.Dump();
    return false;
  }
  promptsAtStart_ = StatusLines();
  CountBells();
  bells_ = 0;
  Type(Quote(binary_), typedAhead);
  std::error_code ignored;
  std::string program = std::filesystem::weakly_canonical(binary_, ignored);
  for (auto deadline = Clock::now() + kShellWait; Clock::now() < deadline;) {
    for (int child : shell_.Children()) {
      if (ProcLink(child, "exe") == program) program_ = child;
    }
    if (program_ > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  why = "the program did not start:\n" + shell_.pane.Dump();
  return false;
}

View ShellSeat::Look() {
  View view;
  view.rows = shell_.pane.Screen();
  std::istringstream flags(shell_.pane.Display(
      "#{cursor_x} #{cursor_y} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{pane_width} #{pane_height}"));
  int x = 0, y = 0, cursor = 0, keypad = 0, keypadCursor = 0;
  flags >> x >> y >> cursor >> keypad >> keypadCursor >> view.columns >> view.height;
  view.rows.resize(static_cast<std::size_t>(std::max(view.height, 0)));
  view.cursorColumn = x + 1;
  view.cursorRow = y + 1;
  view.cursorShown = cursor == 1;
  view.keypadAny = keypad == 1 || keypadCursor == 1;
  view.keypadAll = keypad == 1 && keypadCursor == 1;
  termios modes{};
  view.raw = tcgetattr(tty_, &modes) == 0 && RawModes(modes);
  view.output = CountBells();
  view.bells = bells_;
  return view;
}

// The bells in what the pane's programs wrote since the last count; the
// bytes written so far.
std::size_t ShellSeat::CountBells() {
  std::ifstream output(shell_.dir.File("output"), std::ios::binary);
  output.seekg(static_cast<std::streamoff>(counted_));
  char buffer[4096];
  while (output.read(buffer, sizeof buffer) || output.gcount() > 0) {
    std::streamsize got = output.gcount();
    bells_ += static_cast<int>(std::count(buffer, buffer + got, '\a'));
    counted_ += static_cast<std::size_t>(got);
  }
  return counted_;
}

Activity ShellSeat::Program() { return program_ > 0 ? ActivityOf(program_) : Activity::Gone; }

bool ShellSeat::InputPending() {
  int pending = 0;
  return ioctl(tty_, FIONREAD, &pending) == 0 && pending > 0;
}

void ShellSeat::Send(const std::string& bytes) { shell_.pane.Bytes(bytes); }

void ShellSeat::Signal(int signo) {
  // kill takes 0 and -1 as a whole group or every process it may signal, so the unset program_ of
  // -1 must not reach it.
  if (program_ > 0) kill(program_, signo);
}

// tmux resizes the pane's terminal in its own time: the resize is done when
// the terminal has the size.
void ShellSeat::Resize(int columns, int rows) {
  shell_.pane.Resize(columns, rows);
  // If the size has not arrived by the deadline, this returns without telling the caller.
  for (auto deadline = Clock::now() + kShellWait; Clock::now() < deadline;) {
    winsize size{};
    if (ioctl(tty_, TIOCGWINSZ, &size) == 0 && size.ws_col == columns && size.ws_row == rows) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The tmux server ends, and with it the pane: its shell hangs up, and
// sends the hang-up on to its jobs, stopped ones too.
void ShellSeat::HangUp() {
  pid_t server = ParentOf(bash_);
  if (server > 1) kill(server, SIGTERM);
}

// The last line counts, so this is the status of the latest command to give a prompt, whichever it
// was. A stop gives a prompt as well: on Linux, Ctrl-Z leaves 148, which is 128 + 20.
std::optional<int> ShellSeat::Status() {
  std::istringstream lines(shell_.dir.Read("status"));
  std::optional<int> status;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) status = std::stoi(line);
  }
  return status;
}

bool ShellSeat::ShellHasTerminal() {
  pid_t group = GroupOf(bash_);
  // Job control makes a running job's group the foreground one and takes the terminal back for the
  // prompt. Requiring group > 0 keeps two failed reads, both -1, from passing as equal.
  return group > 0 && TerminalGroupOf(bash_) == group;
}

int ShellSeat::Prompts() { return StatusLines() - promptsAtStart_; }

void ShellSeat::Type(const std::string& command, const std::string& typedAhead) {
  if (typedAhead.empty()) {
    shell_.Run(command);
  } else {
    shell_.pane.Bytes(command + "\r" + typedAhead);
  }
}

std::string ShellSeat::ShellModesDiffer() {
  // A new file name for each call keeps AwaitFile from accepting the answer to an earlier one.
  std::string name = "modes-" + std::to_string(++modesAsked_);
  Type("stty -g >" + shell_.dir.File(name));
  if (!AwaitFile(name)) return "the shell did not run stty -g:\n" + shell_.pane.Dump();
  std::string before = shell_.dir.Read("before");
  std::string now = shell_.dir.Read(name);
  if (now == before) return {};
  return "stty -g gives " + now.substr(0, now.find('\n')) + ", before the program " +
         before.substr(0, before.find('\n'));
}

// tmux gives each cell's attribute as the sequence that sets it; a screen
// all in the default attribute has none.
std::string ShellSeat::Attributed() {
  std::istringstream rows(shell_.pane.ScreenWithAttributes());
  std::string attributed;
  int number = 0;
  for (std::string row; std::getline(rows, row);) {
    ++number;
    if (row.find('\x1b') == std::string::npos) continue;
    std::string shown;
    for (char c : row) shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
    attributed += "  row " + std::to_string(number) + ": " + shown + "\n";
  }
  return attributed;
}

int ShellSeat::StatusLines() const {
  std::string text = shell_.dir.Read("status");
  int lines = 0;
  // Counting newlines leaves out a line that is not fully written yet.
  for (char c : text) lines += c == '\n';
  return lines;
}

bool ShellSeat::AwaitFile(const std::string& name) const {
  for (auto deadline = Clock::now() + kShellWait; Clock::now() < deadline;) {
    std::string text = shell_.dir.Read(name);
    // The shell creates the file empty before the command writes to it, so existence proves
    // nothing; a newline at the end is taken as the sign that the output is complete.
    if (!text.empty() && text.back() == '\n') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace zavelo::explore
