#include "platform/linux/linux_platform.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/linux/locale_character_set.h"
#include "platform/linux/signals.h"
#include "platform/linux/terminal_description.h"
#include "platform/linux/write_within.h"

namespace zavelo::platform {

namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 24;
constexpr int kFailure = 1;
// Redirected output is sent at least this often, even when nothing waits.
constexpr std::size_t kStdoutBatch = 64 * 1024;

void Wake(int fd) {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

// Said at start, where it ends the program, and at the top of the screen
// while a resized terminal is too small.
std::optional<std::string> SizeProblem(TerminalSize size) {
  if (size.rows == 0 || size.columns == 0) return std::nullopt;  // it does not say
  if (size.columns >= kNeededColumns && size.rows >= kNeededRows) return std::nullopt;
  return "zavelo: needs a terminal of " + std::to_string(kNeededColumns) + "x" +
         std::to_string(kNeededRows) + " or more; this one is " + std::to_string(size.columns) +
         "x" + std::to_string(size.rows);
}

}  // namespace

LinuxPlatform::LinuxPlatform() : queue_(false), owner_(queue_, *this) {}

LinuxPlatform::~LinuxPlatform() {
  owner_.GiveBack();
  if (wakeFd_ >= 0) close(wakeFd_);
}

std::optional<std::string> LinuxPlatform::Start() {
  if (std::optional<std::string> problem = owner_.Start()) return problem;
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  if (wakeFd_ < 0) return std::string("zavelo: cannot start: ") + std::strerror(errno);
  const Terminal& terminal = owner_.terminal();
  stdinIsConsole_ = terminal.onStdin();
  stdoutIsConsole_ = terminal.onStdout();
  stderrIsElsewhere_ = !terminal.Shows(2);
  queue_.ForLineEntry(stdinIsConsole_);
  if (owner_.descriptors().closed(0)) stdin_.Closed();
  frame_.reserve(16 * 1024);
  TerminalSize size = terminal.Size();
  if (size.rows > 0 && size.columns > 0) renderer_.Resize(size.rows, size.columns);
  return SizeProblem(size);
}

// A kernel's release numbers say nothing of the services the program needs:
// every Linux that can run it provides them all.
SystemVersion LinuxPlatform::Version() { return kServicesNeeded; }

void LinuxPlatform::WriteStdout(std::string_view text) {
  stdout_ += text;
  if (stdout_.size() >= kStdoutBatch && !SendStdout()) EndProcess(kFailure);
}

void LinuxPlatform::Beep() {
  if (stdoutIsConsole_) {
    if (bells_ < kMostBellsASecond) ++bells_;
  } else {
    WriteStdout("\a");
  }
}

void LinuxPlatform::AlsoToStderr(std::string_view line) {
  if (stderrIsElsewhere_) owner_.Message(line);
}

void LinuxPlatform::OpenPrinter() {
  if (!printer_) printer_ = MakePrinter(*this);
  printer_->Open();
}

// The keyboard watcher goes in with raw mode: from now on the program's keys
// are its own. A terminal that cannot be set up ends the program before
// anything is drawn.
void LinuxPlatform::InstallWatcher(KeyWatcher& watcher) {
  queue_.Install(watcher);
  if (std::optional<std::string> problem = owner_.TakeTerminal()) {
    owner_.Message(*problem);
    EndProcess(kFailure);
  }
}

// A terminal that has gone, while line entry reads it, is the end of input.
std::optional<Key> LinuxPlatform::TakeKey() {
  if (!stdinIsConsole_) {
    LearnKeys();
    return stdin_.Next();
  }
  if (std::optional<Key> key = queue_.Take()) return key;
  if (owner_.lost()) return Key{KeyCode::EndOfInput, EIO};
  return std::nullopt;
}

void LinuxPlatform::WaitForInput() {
  FlushOrEnd();
  if (stdinIsConsole_) {
    if (!owner_.lost()) owner_.keyboard().WaitHere(wakeFd_);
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
  owner_.keyboard().GiveBack();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A wait on the print service is a wait like the others: the screen is out
// first, the keyboard thread reads the keys meanwhile, and what wakes the
// program (a resize, a redraw after a stop) is drawn.
int LinuxPlatform::BeginPrintWait() {
  FlushOrEnd();
  owner_.keyboard().GiveBack();
  return wakeFd_;
}

bool LinuxPlatform::BreakDuringPrintWait() {
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
  FlushOrEnd();
  return queue_.BreakRequested();
}

int LinuxPlatform::Close(int status) {
  if (!Flush(TerminalOwner::kGiveUpMs)) status = kFailure;
  owner_.GiveBack();
  return status;
}

// Sends the screen and redirected output; false once standard output failed.
bool LinuxPlatform::Flush(int waitMs) {
  if (owner_.terminal().present()) DrawScreen(waitMs);
  SendStdout();
  return !outputFailed_;
}

// The first screen is out before the keyboard thread starts.
void LinuxPlatform::FlushOrEnd() {
  if (!Flush(TerminalOwner::kForever)) EndProcess(kFailure);
  LearnKeys();
  if (std::optional<std::string> problem = owner_.StartKeyboard()) {
    owner_.Message(*problem);
    EndProcess(kFailure);
  }
}

// What the locale and the terminal's description say about keys: once,
// before the first key is read and, for the terminal, once the first screen
// is out, since reading them takes longer than drawing it. $TERM names the
// terminal, as for every program on it.
void LinuxPlatform::LearnKeys() {
  if (keysLearnt_) return;
  keysLearnt_ = true;
  CharacterSet set = LocaleCharacterSet();
  stdin_.UseCharacterSet(set);
  if (!owner_.terminal().present()) return;
  TerminalDescription description = ReadTerminalDescription(std::getenv("TERM"));
  owner_.keyboard().UseKeys(std::move(description.keys), set);
  owner_.SetKeypadStrings(description.keypadOn, description.keypadOff);
}

void LinuxPlatform::DrawScreen(int waitMs) {
  if (int rows = resizedRows_.exchange(0)) {
    int columns = resizedColumns_.load();
    renderer_.Resize(rows, columns);
    renderer_.SetNotice(SizeProblem({rows, columns}).value_or(""));
  }
  if (redraw_.exchange(false)) renderer_.Invalidate();
  frame_.clear();
  renderer_.Frame(screen_, frame_);
  if (bells_ > 0) AppendBells();
  if (frame_.empty()) return;
  if (!owner_.Write(frame_, waitMs) && stdoutIsConsole_) OutputFailed();
  TerminalOwner::NoteCursorAtLineStart(renderer_.cursorColumn() == 1);
}

// The beeps pending, within what a second may have.
void LinuxPlatform::AppendBells() {
  auto now = std::chrono::steady_clock::now();
  if (now - bellSecond_ >= std::chrono::seconds(1)) {
    bellSecond_ = now;
    bellsThisSecond_ = 0;
  }
  int bells = std::min(bells_, kMostBellsASecond - bellsThisSecond_);
  frame_.append(static_cast<std::size_t>(bells), '\a');
  bellsThisSecond_ += bells;
  bells_ = 0;
}

// Standard output found closed takes no bytes, as a closed descriptor would.
bool LinuxPlatform::SendStdout() {
  if (stdout_.empty() || outputFailed_) return !outputFailed_;
  bool sent = !owner_.descriptors().closed(1) &&
              WriteWithin(1, stdout_.data(), stdout_.size(), TerminalOwner::kForever);
  if (!sent && owner_.descriptors().closed(1)) errno = EBADF;
  if (!sent) OutputFailed();
  stdout_.clear();
  return !outputFailed_;
}

void LinuxPlatform::OutputFailed() {
  if (outputFailed_) return;
  outputFailed_ = true;
  owner_.Message(std::string("zavelo: cannot write to standard output: ") + std::strerror(errno));
}

// On the keyboard thread.
void LinuxPlatform::KeysArrived() { Wake(wakeFd_); }

void LinuxPlatform::BreakSignal() {
  queue_.Arrive(Key{KeyCode::Break});
  Wake(wakeFd_);
}

void LinuxPlatform::Resized() {
  TerminalSize size = owner_.terminal().Size();
  if (size.rows <= 0 || size.columns <= 0) return;
  resizedColumns_.store(size.columns);
  resizedRows_.store(size.rows);
  Wake(wakeFd_);
}

void LinuxPlatform::Redraw() {
  redraw_.store(true);
  Wake(wakeFd_);
}

// Line entry reading the terminal learns of it at its next key; a pause
// waiting for a key is ended by it.
void LinuxPlatform::TerminalLost() {
  if (stdinIsConsole_) queue_.Arrive(Key{KeyCode::EndOfInput, EIO});
  Wake(wakeFd_);
}

}  // namespace zavelo::platform
