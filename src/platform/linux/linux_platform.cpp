#include "platform/linux/linux_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/linux/signals.h"

namespace zavelo::platform {

namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 24;
constexpr int kFailure = 1;
// Redirected output is sent at least this often, even when nothing waits.
constexpr std::size_t kStdoutBatch = 64 * 1024;
constexpr auto kTerminalHandover = std::chrono::milliseconds(200);

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void StderrLine(std::string_view line) {
  std::string text(line);
  text += '\n';
  WriteAll(2, text);
}

}  // namespace

StandardDescriptors::StandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  }
}

LinuxPlatform::LinuxPlatform()
    : stdinIsConsole_(terminal_.onStdin()),
      stdoutIsConsole_(terminal_.onStdout()),
      stderrIsElsewhere_(!terminal_.Shows(2)),
      queue_(stdinIsConsole_),
      wakeFd_(eventfd(0, EFD_CLOEXEC)),
      keyboard_(terminal_.keyFd(), queue_, *this) {
  InstallCrashHandlers();
  TerminalSize size = terminal_.Size();
  if (size.rows > 0 && size.columns > 0) renderer_.Resize(size.rows, size.columns);
}

LinuxPlatform::~LinuxPlatform() {
  keyboard_.Stop();
  Terminal::Restore(false);
  if (wakeFd_ >= 0) close(wakeFd_);
}

std::optional<std::string> LinuxPlatform::SizeProblem() const {
  TerminalSize size = terminal_.Size();
  if (size.rows == 0 || size.columns == 0) return std::nullopt;  // it does not say
  if (size.columns >= kNeededColumns && size.rows >= kNeededRows) return std::nullopt;
  return "zavelo: needs a terminal of " + std::to_string(kNeededColumns) + "x" +
         std::to_string(kNeededRows) + " or more; this one is " + std::to_string(size.columns) +
         "x" + std::to_string(size.rows);
}

// The kernel's release, as in 6.1.0: major 6, minor 1.
SystemVersion LinuxPlatform::Version() {
  utsname name;
  if (uname(&name) != 0) return {0, 0};
  SystemVersion version{0, 0};
  const char* end = name.release + std::strlen(name.release);
  auto [afterMajor, error] = std::from_chars(name.release, end, version.major);
  if (error == std::errc() && afterMajor < end && *afterMajor == '.') {
    std::from_chars(afterMajor + 1, end, version.minor);
  }
  return version;
}

void LinuxPlatform::WriteStdout(std::string_view text) {
  stdout_ += text;
  if (stdout_.size() >= kStdoutBatch && !SendStdout()) EndProcess(kFailure);
}

void LinuxPlatform::Beep() {
  if (stdoutIsConsole_) {
    ++bells_;
  } else {
    WriteStdout("\a");
  }
}

void LinuxPlatform::AlsoToStderr(std::string_view line) {
  if (stderrIsElsewhere_) StderrLine(line);
}

void LinuxPlatform::OpenPrinter() {
  if (!printer_) printer_ = MakePrinter();
  printer_->Open();
}

void LinuxPlatform::InstallWatcher(KeyWatcher& watcher) {
  queue_.Install(watcher);
  InstallAsyncSignalHandlers();
  if (terminal_.present()) {
    rawWanted_ = true;
    terminal_.EnterRaw();
  }
  keyboard_.Start();
}

std::optional<Key> LinuxPlatform::TakeKey() {
  return stdinIsConsole_ ? queue_.Take() : stdin_.Next();
}

void LinuxPlatform::WaitForInput() {
  FlushOrEnd();
  if (stdinIsConsole_) {
    keyboard_.WaitHere(wakeFd_);
    return;
  }
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {0, POLLIN, 0}};
  bool watchStdin = !stdin_.ended();
  if (poll(fds, watchStdin ? 2 : 1, -1) > 0 && fds[0].revents != 0) {
    std::uint64_t count;
    [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
  }
}

void LinuxPlatform::Sleep(int milliseconds) {
  FlushOrEnd();
  keyboard_.GiveBack();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int LinuxPlatform::Close(int status) {
  if (!Flush()) status = kFailure;
  keyboard_.Stop();
  rawWanted_ = false;
  Terminal::Restore(false);
  return status;
}

// Sends the screen and redirected output; false once standard output failed.
bool LinuxPlatform::Flush() {
  if (terminal_.present()) DrawScreen();
  SendStdout();
  return !outputFailed_;
}

void LinuxPlatform::FlushOrEnd() {
  if (!Flush()) EndProcess(kFailure);
}

void LinuxPlatform::DrawScreen() {
  if (int rows = resizedRows_.exchange(0)) renderer_.Resize(rows, resizedColumns_.load());
  if (redraw_.exchange(false)) renderer_.Invalidate();
  frame_.clear();
  renderer_.Frame(screen_, frame_);
  frame_.append(static_cast<std::size_t>(bells_), '\a');
  bells_ = 0;
  if (frame_.empty()) return;
  std::unique_lock lock(terminalMutex_);
  if (!WriteAll(terminal_.displayFd(), frame_) && stdoutIsConsole_ && !outputFailed_) {
    outputFailed_ = true;
    StderrLine(std::string("zavelo: cannot write to standard output: ") + std::strerror(errno));
  }
  Terminal::NoteCursorAtLineStart(renderer_.cursorColumn() == 1);
}

bool LinuxPlatform::SendStdout() {
  if (stdout_.empty() || outputFailed_) return !outputFailed_;
  if (!WriteAll(1, stdout_)) {
    outputFailed_ = true;
    StderrLine(std::string("zavelo: cannot write to standard output: ") + std::strerror(errno));
  }
  stdout_.clear();
  return !outputFailed_;
}

// On the keyboard thread.
void LinuxPlatform::KeysArrived() {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

// On the keyboard thread, outside any signal handler.
void LinuxPlatform::SignalArrived(int signo) {
  switch (signo) {
    case SIGINT:
      queue_.Arrive(Key{KeyCode::Break});
      KeysArrived();
      break;
    case SIGWINCH: {
      TerminalSize size = terminal_.Size();
      if (size.rows > 0 && size.columns > 0) {
        resizedColumns_.store(size.columns);
        resizedRows_.store(size.rows);
        KeysArrived();
      }
      break;
    }
    case SIGTSTP:
      Suspend();
      break;
    case SIGCONT:
      Resume();
      break;
    default:
      EndBySignal(signo);
  }
}

// The terminal goes back to the shell before the stop; raw mode and the
// screen come back once the program is again in the foreground.
void LinuxPlatform::Suspend() {
  std::unique_lock lock(terminalMutex_, kTerminalHandover);
  Terminal::Restore(true);
  RaiseDefault(SIGTSTP);
  if (lock.owns_lock()) lock.unlock();
  Resume();
}

void LinuxPlatform::Resume() {
  if (!rawWanted_ || !terminal_.InForeground()) return;
  std::unique_lock lock(terminalMutex_, kTerminalHandover);
  terminal_.EnterRaw();
  redraw_.store(true);
  KeysArrived();
}

void LinuxPlatform::EndBySignal(int signo) {
  std::unique_lock lock(terminalMutex_, kTerminalHandover);
  Terminal::Restore(true);
  RaiseDefault(signo);
}

}  // namespace zavelo::platform
