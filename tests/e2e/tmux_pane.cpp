/*
 * Drives one command inside a tmux pane by running the tmux client as a child process for each
 * action. The pane's methods build an argument list and go through Tmux, which adds the private
 * socket, and Capture to Spawn, which starts the child, collects its output and reaps it. Nothing
 * about the screen is cached, so each query asks the server again, and the wait functions poll
 * Screen. The constructor must have started the server before other calls can reach it, and the
 * temporary folder has to outlive that server.
 */
#include "tmux_pane.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zavelo::e2e {

namespace {

// With keep false, standard output goes to /dev/null: a tmux server started
// by the command would hold a pipe open for ever. For the same reason the
// pipe is not inherited by what another thread starts meanwhile.
std::string Spawn(const std::vector<std::string>& argv, int* status, bool keep) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (keep) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  // File actions run in the order added, so the write end is already duplicated onto descriptor 1
  // when both originals are closed.
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // The pointers refer to the caller's strings, so argv must stay unchanged until the spawn
  // returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // Started from a shell that ignores signals (nohup, or & in a script),
  // the tmux server and what it runs would ignore the signals the tests
  // send them: they start with the default dispositions.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent kept its own write end, the read loop below would never see end of file.
  close(pipeFds[1]);
  if (error != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot run " + argv[0]);
  }
  std::string out;
  char buffer[4096];
  // Output is drained before waitpid because a child that fills the pipe would block and never
  // exit. With keep false no writer is left, and the loop ends at once.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(pipeFds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // This is the raw wait status, not the exit code: on Linux exit 1 arrives as 256.
  if (status != nullptr) *status = wstatus;
  return out;
}

}  // namespace

std::string Capture(const std::vector<std::string>& argv, int* status) {
  return Spawn(argv, status, true);
}

TmuxPane::TmuxPane(const std::string& command, int columns, int rows)
    : socket_(folder_.File("tmux")) {
  // Each ";" is an argument of its own that separates tmux commands; no shell sees it. The options
  // come before new-session so that they already hold when the pane starts: a command that ends at
  // once still leaves its screen readable, and no status line takes a row.
  Spawn({"tmux", "-S", socket_, "-f", "/dev/null", "start-server", ";", "set-environment", "-g", "HISTFILE", "", ";", "set", "-g", "remain-on-exit", "on", ";", "set", "-s",
        "escape-time", "0", ";", "set", "-g", "default-terminal", "screen", ";", "set", "-g",
        "status", "off", ";", "new-session", "-d", "-s", "e2e", "-x", std::to_string(columns),
        "-y", std::to_string(rows), command},
        nullptr, false);
}

TmuxPane::~TmuxPane() { Tmux({"kill-server"}); }  // then folder_ goes, the socket with it

std::string TmuxPane::Tmux(std::vector<std::string> args) const {
  args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  return Capture(args);
}

void TmuxPane::Keys(std::initializer_list<std::string> keys) {
  std::vector<std::string> args{"send-keys", "-t", "e2e"};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

// With -l the text is typed literally: "Enter" becomes five letters, not a key.
void TmuxPane::Text(const std::string& text) { Tmux({"send-keys", "-t", "e2e", "-l", text}); }

void TmuxPane::Hex(const std::string& bytes) { Tmux({"send-keys", "-t", "e2e", "-H", bytes}); }

void TmuxPane::Bytes(std::string_view bytes) {
  std::vector<std::string> args{"send-keys", "-t", "e2e", "-H"};
  constexpr char kDigits[] = "0123456789abcdef";
  // Byte 0x1c gives digits 1 and 12, hence "1c". The unsigned type keeps bytes from 0x80 up from
  // yielding a negative index.
  for (unsigned char byte : bytes) args.push_back({kDigits[byte >> 4], kDigits[byte & 15]});
  Tmux(args);
}

void TmuxPane::Paste(const std::string& text) {
  Tmux({"set-buffer", "-b", "e2e", text});
  // -r keeps line feeds, which tmux would otherwise turn into carriage returns; -d deletes the
  // buffer afterwards.
  Tmux({"paste-buffer", "-d", "-r", "-b", "e2e", "-t", "e2e"});
}

void TmuxPane::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

Rows TmuxPane::Screen() const {
  std::istringstream lines(Tmux({"capture-pane", "-p", "-t", "e2e"}));
  Rows rows;
  for (std::string line; std::getline(lines, line);) {
    // For "ab  " the last non-blank is at 1, so two characters stay. A blank row gives npos, which
    // wraps to 0 when incremented, and stays as an empty string, so later rows keep their index.
    rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return rows;
}

std::string TmuxPane::ScreenWithAttributes() const { return Tmux({"capture-pane", "-e", "-p", "-t", "e2e"}); }

int TmuxPane::CursorRow() const {
  // tmux counts from 0, so "4" becomes 5; stoi stops at the newline and throws if no number came
  // back.
  return std::stoi(Tmux({"display", "-p", "-t", "e2e", "#{cursor_y}"})) + 1;
}

int TmuxPane::CursorColumn() const {
  return std::stoi(Tmux({"display", "-p", "-t", "e2e", "#{cursor_x}"})) + 1;
}

std::string TmuxPane::Tty() const {
  std::string tty = Tmux({"display", "-p", "-t", "e2e", "#{pane_tty}"});
  return tty.substr(0, tty.find('\n'));
}

bool TmuxPane::CursorVisible() const {
  return Tmux({"display", "-p", "-t", "e2e", "#{cursor_flag}"}).substr(0, 1) == "1";
}

bool TmuxPane::KeypadOn() const { return Display("#{keypad_flag}") == "1"; }

std::string TmuxPane::Display(const std::string& format) const {
  std::string text = Tmux({"display", "-p", "-t", "e2e", format});
  return text.substr(0, text.find('\n'));
}

void TmuxPane::PipeOutput(const std::string& path) {
  Tmux({"pipe-pane", "-O", "-t", "e2e", "exec cat >>'" + path + "'"});
}

int TmuxPane::pid() const { return std::stoi(Tmux({"display", "-p", "-t", "e2e", "#{pane_pid}"})); }

bool TmuxPane::WaitFor(const std::function<bool(const Rows&)>& condition,
                       std::chrono::milliseconds deadline) const {
  auto end = std::chrono::steady_clock::now() + deadline;
  do {
    if (condition(Screen())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  // One last look catches a change made during the final sleep.
  return condition(Screen());
}

bool TmuxPane::WaitForRow(int row, const std::string& text) const {
  return WaitFor([&](const Rows& rows) {
    // The size test must come first, as it guards the index. Screen strips trailing blanks, so
    // text ending in a space never matches.
    return static_cast<int>(rows.size()) >= row && rows[row - 1] == text;
  });
}

std::string TmuxPane::Dump() const {
  std::string text;
  int row = 1;
  for (const std::string& line : Screen()) text += std::to_string(row++) + "|" + line + "\n";
  return text;
}

// Named after the process that made it, so that what it holds (a tmux
// server's socket among them) can be told apart from another run's.
TempDir::TempDir() {
  std::string pattern = "/tmp/zavelo-e2e-" + std::to_string(getpid()) + "-XXXXXX";
  // mkdtemp replaces the X's in place, so the path is copied only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failures without throwing from the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Read(const std::string& name) const { return ReadFile(File(name)); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields an empty string.
  text << in.rdbuf();
  return text.str();
}

}  // namespace zavelo::e2e
