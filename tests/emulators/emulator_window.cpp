/*
 * Runs a terminal emulator on the shared X server with run_traced.sh and the program as its
 * command, sends it keys through xdotool, and learns what happened from files in the window's own
 * directory. The constructor has to find the window and give it the focus before any key goes out,
 * because Keys names no window. Output and Replay read the trace afresh at every call, and the
 * waits are loops around such readings. For an emulator that can print its own screen, OwnScreen
 * asks by key and reads back the file.
 */
#include "emulator_window.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "traced_output.h"
#include "x_server.h"

namespace zavelo::emulators {

namespace {

using namespace std::chrono_literals;

// These must agree with the 80x25 in every command line below: Replay builds its screen from them,
// and ReadOwnScreen accepts only a file of kRows lines.
constexpr int kRows = 25;
constexpr int kColumns = 80;

// Each emulator at 80x25 in the top left corner, with the options its keys
// depend on fixed at their defaults, so that no site or user setting changes
// what the tests see.
std::vector<std::string> Xterm(const e2e::TempDir& dir, const std::vector<std::string>& command,
                               int modifyCursorKeys, const std::string& keyboardType = "unknown") {
  std::vector<std::string> line{"xterm", "-fn", "fixed", "-geometry", "80x25+0+0", "-tn", "xterm"};
  const std::string resources[] = {
      "XTerm*keyboardType: " + keyboardType,
      "XTerm*modifyCursorKeys: " + std::to_string(modifyCursorKeys),
      "XTerm*appcursorDefault: false",
      "XTerm*appkeypadDefault: false",
      // Ctrl+Shift+F12 writes the visible screen to a file: the tests' view
      // of xterm's own screen.
      "XTerm*printFileImmediate: " + dir.File("screens/screen"),
      "XTerm*printOptsImmediate: 1",
      "XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()",
  };
  for (const std::string& resource : resources) line.insert(line.end(), {"-xrm", resource});
  // -e has to be the last option, since the emulator takes all that follows as the command and its
  // arguments.
  line.push_back("-e");
  line.insert(line.end(), command.begin(), command.end());
  return line;
}

std::vector<std::string> XtermCommand(const e2e::TempDir& dir, const std::vector<std::string>& command) {
  return Xterm(dir, command, 2);
}

// modifyCursorKeys 3 marks the modified cursor keys: Ctrl+Left is ESC [ > 1 ; 5 D.
std::vector<std::string> XtermMarkedCommand(const e2e::TempDir& dir, const std::vector<std::string>& command) {
  return Xterm(dir, command, 3);
}

// The Sun function-key layout, as xterm -kt sun, TERM still xterm: Home is
// ESC [ 214 z, F1 ESC [ 224 z.
std::vector<std::string> XtermSunCommand(const e2e::TempDir& dir, const std::vector<std::string>& command) {
  return Xterm(dir, command, 2, "sun");
}

// The directory is not used here, but the signature must match Emulator::commandLine, a plain
// function pointer.
std::vector<std::string> StCommand(const e2e::TempDir&, const std::vector<std::string>& command) {
  std::vector<std::string> line{"st", "-g", "80x25+0+0", "-e"};
  line.insert(line.end(), command.begin(), command.end());
  return line;
}

std::vector<std::string> UrxvtCommand(const e2e::TempDir&,
                                      const std::vector<std::string>& command) {
  std::vector<std::string> line{"urxvt", "-geometry", "80x25+0+0", "-tn", "rxvt-unicode-256color",
                                "-e"};
  line.insert(line.end(), command.begin(), command.end());
  return line;
}

// Letters and digits are their own X key names, while a blank has a word for a name: 'a' gives
// "a", ' ' gives "space", and '-' throws.
std::string KeyForCharacter(char c) {
  if (c == ' ') return "space";
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return {c};
  throw std::invalid_argument(std::string("no key name for ") + c);
}

void RequireInstalled(const std::string& program) {
  if (!Installed(program)) {
    throw std::runtime_error(program + " is not installed: run tools/install-test-deps");
  }
}

e2e::Rows Lines(const std::string& text) {
  std::istringstream lines(text);
  e2e::Rows rows;
  for (std::string line; std::getline(lines, line);) {
    // Trailing blanks go, so that rows compare by their text. In a line of blanks nothing is
    // found, and npos + 1 wraps to 0, which leaves an empty row.
    rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return rows;
}

}  // namespace

// Each name becomes part of a test's name, so it has to keep to letters, digits and underscores.
// The three xterm entries differ only in the keys they send.
std::vector<Emulator> Emulators() {
  return {
      {"xterm", "xterm", XtermCommand, true},
      {"xterm_modifyCursorKeys3", "xterm", XtermMarkedCommand, true},
      {"xterm_sun", "xterm", XtermSunCommand, true},
      {"st", "st-256color", StCommand, false},
      {"urxvt", "rxvt-unicode-256color", UrxvtCommand, false},
  };
}

EmulatorWindow::EmulatorWindow(const Emulator& emulator, const std::string& program)
    : emulator_(emulator) {
  // The command line is built before the check for installed programs because its first word is
  // the emulator to look for.
  std::vector<std::string> command = emulator_.commandLine(
      dir_, {std::string(ZAVELO_EMULATORS_DIR) + "/run_traced.sh", dir_.path(), program});
  for (const std::string& needed :
       {std::string("Xvfb"), std::string("xdotool"), std::string("strace"), command[0]}) {
    RequireInstalled(needed);
  }
  // This must exist before xterm is asked to print into it, and before ReadOwnScreen iterates over
  // it, which throws for a missing directory.
  std::filesystem::create_directory(dir_.File("screens"));
  std::vector<std::string> environment = SharedXServer().ClientEnvironment();
  // A home of its own: no resource file of the user's is read.
  environment.insert(environment.end(), {"HOME=" + dir_.path(), "XENVIRONMENT=" + dir_.File("none"),
                                         "LC_ALL=C.UTF-8"});
  process_ =
      std::make_unique<ChildProcess>(Launch{command, environment, dir_.File("emulator.log")});
  // --sync makes xdotool wait until the process has a visible window. The answer may hold several
  // ids, one a line, and the first is taken.
  std::string found =
      Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(process_->pid())}, 10s);
  window_ = found.substr(0, found.find('\n'));
  if (window_.empty()) throw std::runtime_error(emulator_.name + " showed no window:\n" + Dump());
  Xdotool({"windowfocus", "--sync", window_}, 5s);
  // xdotool prints the id with a line feed, hence the one added here. Without the focus, later
  // keys would go to another window or to none.
  if (Xdotool({"getwindowfocus"}, 5s) != window_ + "\n") {
    throw std::runtime_error(emulator_.name + "'s window did not get the focus");
  }
}

EmulatorWindow::~EmulatorWindow() {
  process_->Stop();
  // Closing the emulator hangs up the program's terminal, which ends it; the
  // kill makes sure of it.
  std::string group = dir_.Read("group");
  // A negative number makes kill signal the whole process group. An empty group file means there
  // is no id to signal, and std::stoi would throw on it.
  if (!Ended() && !group.empty()) kill(-std::stoi(group), SIGKILL);
}

std::string EmulatorWindow::Xdotool(std::vector<std::string> args,
                                    std::chrono::milliseconds deadline) const {
  args.insert(args.begin(), "xdotool");
  Finished finished = RunToEnd(Launch{args, SharedXServer().ClientEnvironment()}, deadline);
  // args[1] is the xdotool subcommand, as the program's name was put in front of it above.
  if (!finished.inTime) throw std::runtime_error("xdotool " + args[1] + " did not finish in time");
  return finished.output;
}

// All keys go in one xdotool call, so the 10 s cover the pauses too: at 150 ms a key, about 66
// keys use them up.
void EmulatorWindow::Keys(const std::vector<std::string>& keys, int delayMs) {
  std::vector<std::string> args{"key", "--delay", std::to_string(delayMs)};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdotool(args, 10s);
}

// The whole text is translated before the first key is sent, so a character without a key name
// throws with nothing typed.
void EmulatorWindow::Type(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(KeyForCharacter(c));
  Keys(keys);
}

std::string EmulatorWindow::Output() const { return ReadTrace(dir_.Read("io.trace")).written; }

// Every call feeds a new screen from the first byte, so no state carries over from an earlier
// replay.
VtEmulator EmulatorWindow::Replay() const {
  VtEmulator screen(kRows, kColumns);
  screen.Feed(Output());
  return screen;
}

// The condition is tried before the clock is read, so it is tested at least once even with a
// deadline of zero.
bool EmulatorWindow::WaitFor(const std::function<bool(const VtEmulator&)>& condition,
                             std::chrono::milliseconds deadline) const {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition(Replay())) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Each press gets up to 200 ms to take effect before the next one, which makes about 25 presses at
// most in the 5 s. It returns in silence if the program is still running, so the caller has to ask
// Status.
void EmulatorWindow::PressUntilEnded(const std::string& key) {
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!Ended() && std::chrono::steady_clock::now() < end) {
    Keys({key});
    auto settle = std::chrono::steady_clock::now() + 200ms;
    while (!Ended() && std::chrono::steady_clock::now() < settle) std::this_thread::sleep_for(10ms);
  }
}

int EmulatorWindow::Status() const {
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!Ended() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
  // Ended holds only when the status file has text, so std::stoi is not given an empty string.
  return Ended() ? std::stoi(dir_.Read("status")) : -1;
}

// The settings are compared byte for byte. An empty first reading counts as a failure, because two
// empty texts would otherwise pass as equal.
bool EmulatorWindow::TerminalAsFound() const {
  std::string before = dir_.Read("stty.before");
  return !before.empty() && before == dir_.Read("stty.after");
}

std::string EmulatorWindow::Term() const {
  std::string term = dir_.Read("term");
  return term.substr(0, term.find('\n'));
}

// The number of lines tells whether a file can be used: one with fewer than 25, as while xterm is
// still writing it, is passed over and looked at again on the next poll.
std::optional<e2e::Rows> EmulatorWindow::ReadOwnScreen() const {
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("screens"))) {
    e2e::Rows rows = Lines(e2e::ReadFile(entry.path()));
    if (static_cast<int>(rows.size()) == kRows) return rows;
  }
  return std::nullopt;
}

std::optional<e2e::Rows> EmulatorWindow::OwnScreen(
    const std::function<bool(const e2e::Rows&)>& ready) {
  // xterm may take the key before it has drawn all the program wrote: ask
  // again until the screen is as awaited or the deadline passes.
  std::optional<e2e::Rows> rows;
  auto end = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < end) {
    // The old files go first, so that a screen already judged is not read again as the answer to
    // this key press.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("screens"))) {
      std::filesystem::remove(entry.path());
    }
    Keys({"ctrl+shift+F12"});
    auto written = std::chrono::steady_clock::now() + 1s;
    std::optional<e2e::Rows> seen;
    while (!(seen = ReadOwnScreen()) && std::chrono::steady_clock::now() < written) {
      std::this_thread::sleep_for(10ms);
    }
    // A round without a file keeps the screen of an earlier one. The result may therefore be one
    // that ready refused, and the caller has to compare it itself.
    if (seen) rows = seen;
    if (rows && ready(*rows)) break;
  }
  return rows;
}

std::string EmulatorWindow::Dump() const {
  std::ostringstream text;
  // One replay serves the rows, the cursor and the bells, so they belong together even if the
  // program goes on writing. The constructor may call this before it has a window, as only files
  // are read.
  VtEmulator screen = Replay();
  text << emulator_.name << " (TERM " << Term() << "), the program's output replayed:\n";
  for (int row = 1; row <= kRows; ++row) text << row << "|" << screen.Row(row) << "\n";
  text << "cursor at " << screen.row() << "," << screen.column() << ", " << screen.bells
       << " bells\n";
  text << "keys read: " << Printable(ReadTrace(dir_.Read("io.trace")).read) << "\n";
  text << "status: " << dir_.Read("status") << "stderr: " << Stderr() << "\n";
  text << emulator_.name << "'s messages: " << dir_.Read("emulator.log") << "\n";
  return text.str();
}

}  // namespace zavelo::emulators
