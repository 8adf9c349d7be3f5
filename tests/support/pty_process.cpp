#include "pty_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zavelo::testing {

namespace {

// Runs in the child after descriptors 0 to 2 are filled, so the file opens on a higher number and
// closing it leaves fd in place. Failure leaves through _exit, which skips the exit handlers and
// stream buffers copied from the test.
void Redirect(const std::string& file, int fd, int flags) {
  if (file.empty()) return;
  int opened = open(file.c_str(), flags, 0644);
  if (opened < 0) _exit(126);
  dup2(opened, fd);
  close(opened);
}

// Speeds and line discipline are left out of the comparison.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

PtyProcess::PtyProcess(std::vector<std::string> argv, PtyOptions options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
  if (options.keysAfterEnd) {
    termios settings{};
    tcgetattr(slave, &settings);
    settings.c_lflag &= ~(ECHO | ECHONL);
    settings.c_lflag |= NOFLSH;
    tcsetattr(slave, TCSANOW, &settings);
  }
  tcgetattr(master_, &atStart_);
  char name[128];
  if (ttyname_r(slave, name, sizeof name) == 0) slaveName_ = name;
  if (options.nonBlocking) fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    close(master_);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The program starts as from an interactive shell, every signal at its
    // default and none blocked, even when the tests were started with some
    // ignored (nohup ignores SIGHUP, & in a script SIGINT and SIGQUIT) or a
    // thread of theirs blocks some: the signals the tests send must act.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int signo = 1; signo < NSIG; ++signo) {
      if (signo != SIGKILL && signo != SIGSTOP) sigaction(signo, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();
    if (options.controlling) ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    if (slave > 2) close(slave);
    Redirect(options.stdinFile, 0, O_RDONLY);
    Redirect(options.stdoutFile, 1, O_WRONLY | O_CREAT | O_TRUNC);
    Redirect(options.stderrFile, 2, O_WRONLY | O_CREAT | O_TRUNC);
    if (options.stdoutFd >= 0) dup2(options.stdoutFd, 1);
    // Nothing of the test's (make's job server, ctest's pipes) reaches the
    // program: it starts with the three standard descriptors, as from a shell.
    close_range(3, ~0U, 0);
    if (options.user != 0) {
      if (setgroups(0, nullptr) != 0 || setgid(options.user) != 0 || setuid(options.user) != 0) _exit(125);
    }
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(slave);
  // Never block on the terminal: once the program has gone, a write to it
  // would wait for ever.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProcess::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The program is not reading, or has gone: take its output meanwhile.
      if (WaitForExit(std::chrono::milliseconds(0))) return;
      ReadSome(10);
      continue;
    }
    if (n <= 0) return;  // the program has gone
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// False covers a timeout, a hang-up and a failed read alike; callers ask WaitForExit which it was.
bool PtyProcess::ReadSome(int timeoutMs) {
  if (master_ < 0) {
    // After HangUp there is nothing to poll, but the time is still spent, so that callers' loops
    // do not spin.
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[16384];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool PtyProcess::ReadUntil(const std::function<bool(const std::string&)>& condition,
                           std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition(output_)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Once the program has ended and its output is all read, nothing more
    // can come.
    if (!ReadSome(static_cast<int>(std::min<long long>(left.count(), 100))) &&
        WaitForExit(std::chrono::milliseconds(0))) {
      // WaitForExit may just have added the last output, so the condition gets one more look.
      return condition(output_);
    }
  }
  return true;
}

bool PtyProcess::ReadUntilEnds(std::string_view marker, std::chrono::milliseconds deadline) {
  std::size_t from = output_.size();
  return ReadUntil(
      [&](const std::string& out) {
        // Text from before the call does not count: with 10 bytes already read and a marker of 3,
        // at least 13 are needed.
        return out.size() >= from + marker.size() &&
               out.compare(out.size() - marker.size(), marker.size(), marker) == 0;
      },
      deadline);
}

// A deadline of 0 still checks once, and later calls return the stored status.
std::optional<int> PtyProcess::WaitForExit(std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      // What the program wrote last may still be on its way to this side: a
      // read waits for it, and fails only once it is all read and the
      // program's side has closed. A poll alone does not wait for it.
      while (ReadSome(100)) {
      }
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    // Reading lets a program blocked on a full terminal go on to its end, and paces the loop.
    ReadSome(10);
  }
  return status_;
}

void PtyProcess::Signal(int signo) const { kill(pid_, signo); }

void PtyProcess::StopOutput(bool stopped) const {
  // O_NOCTTY keeps the test from acquiring this terminal as its own controlling one.
  int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) throw std::runtime_error("cannot open " + slaveName_);
  tcflow(slave, stopped ? TCOOFF : TCOON);
  close(slave);
}

void PtyProcess::HangUp() {
  close(master_);
  master_ = -1;
}

termios PtyProcess::SettingsNow() const {
  termios now{};
  tcgetattr(master_, &now);
  return now;
}

bool PtyProcess::SettingsAsFound() const { return SameSettings(atStart_, SettingsNow()); }

void PtyProcess::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

long long PtyProcess::CpuNanoseconds() const {
  std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  long long total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    long long onCpu = 0;
    // A thread that ended since the listing has no file to read and adds nothing.
    if (stat >> onCpu) total += onCpu;
  }
  closedir(dir);
  return total;
}

long PtyProcess::PeakRssKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the blanks and stops at the unit: "VmHWM:  5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace zavelo::testing
