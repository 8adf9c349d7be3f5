#include "platform/linux/linux_platform.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

bool TooSmall(TerminalSize size) {
  if (size.rows == 0 || size.columns == 0) return false;  // it does not say
  return size.columns < kNeededColumns || size.rows < kNeededRows;
}

std::string SizeText(TerminalSize size) { return std::to_string(size.columns) + "x" + std::to_string(size.rows); }

// Said at start, where it ends the program.
std::optional<std::string> SizeProblem(TerminalSize size) {
  if (!TooSmall(size)) return std::nullopt;
  return "zavelo: needs a terminal of 80x24 or more; this one is " + SizeText(size);
}

// The same on the top row of a terminal made too small while the program
// runs, in the longest of these wordings that fits its width, so that the
// size can always be read: down to 20 columns, the last one fits.
std::string SizeNotice(TerminalSize size) {
  if (!TooSmall(size)) return "";
  std::string forms[] = {
      *SizeProblem(size),
      "zavelo: needs 80x24 or more; this is " + SizeText(size),
      "needs 80x24; this is " + SizeText(size),
      "needs 80x24: " + SizeText(size),
  };
  for (const std::string& form : forms) {
    if (form.size() <= static_cast<std::size_t>(size.columns)) return form;
  }
  return forms[std::size(forms) - 1];
}

// The main thread's stack, for the deepest the program goes with room to
// spare: the terminfo library's reader of the terminal's description takes
// most of it (measured: with a limit below 120 kB the program ends by
// SIGSEGV there, once its first screen is out).
constexpr rlim_t kStackNeeded = 256 * 1024;

}  // namespace

std::optional<std::string> StackProblem() {
  rlimit limit;
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kStackNeeded) {
    return std::nullopt;
  }
  return "zavelo: cannot start: a stack limit of " + std::to_string(limit.rlim_cur / 1024) +
         " kB is too small (it needs " + std::to_string(kStackNeeded / 1024) + " kB)";
}

LinuxPlatform::LinuxPlatform() : queue_(false), owner_(queue_, *this) {}

// An exception that ends the program still sends what is held for
// standard output.
LinuxPlatform::~LinuxPlatform() {
  SendStdout();
  owner_.End();
  if (wakeFd_ >= 0) close(wakeFd_);
}

// A terminal drawn on as lines is to the program what redirected input and
// output are: the screens go out as lines, the replies come in as lines.
std::optional<std::string> LinuxPlatform::Start() {
  if (std::optional<std::string> problem = owner_.Start()) return problem;
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  if (wakeFd_ < 0) return std::string("zavelo: cannot start: ") + std::strerror(errno);
  const Terminal& terminal = owner_.terminal();
  lines_ = owner_.lines();
  stdinIsTerminal_ = terminal.onStdin();
  stdoutIsTerminal_ = terminal.onStdout();
  stdinIsConsole_ = stdinIsTerminal_ && !lines_;
  stdoutIsConsole_ = stdoutIsTerminal_ && !lines_;
  stderrIsElsewhere_ = !terminal.Shows(2);
  queue_.ForLineEntry(stdinIsConsole_);
  if (owner_.descriptors().closed(0)) stdin_.Closed();
  frame_.reserve(16 * 1024);
  servicesFound_ = true;
  if (lines_) return std::nullopt;  // lines fit any size
  TerminalSize size = terminal.Size();
  if (size.rows > 0 && size.columns > 0) renderer_.Resize(size.rows, size.columns);
  return SizeProblem(size);
}

// A kernel's release numbers say nothing of the services the program needs.
// What the platform knows is whether it found them: Start takes each of them
// (the standard descriptors, the terminal and its queries, the signals, the
// keyboard's descriptors) and says which could not be had. Until then it has
// found none.
SystemVersion LinuxPlatform::Version() { return servicesFound_ ? kServicesNeeded : SystemVersion{0, 0}; }

void LinuxPlatform::WriteStdout(std::string_view text) {
  stdout_ += text;
  if (stdout_.size() >= kStdoutBatch && !SendStdout()) EndProcess(kFailure);
}

// A beep is for the person at the terminal: it goes to the terminal, also
// while standard output is redirected, and without a terminal nowhere.
void LinuxPlatform::Beep() {
  if (owner_.terminal().present()) bells_.Ring();
}

// Standard output goes out first: both may be the same file.
void LinuxPlatform::AlsoToStderr(std::string_view line) {
  if (!stderrIsElsewhere_) return;
  SendStdout();
  owner_.Message(line);
}

void LinuxPlatform::OpenPrinter() {
  if (!printer_) printer_ = printing::MakePrinter(*this);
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
// A terminal read as lines is read only while it is the program's, and the
// line that ENTER ends it has echoed itself.
std::optional<Key> LinuxPlatform::TakeKey() {
  if (!stdinIsConsole_) {
    FinishStart();
    // Standard output that cannot be written ends the program before another
    // reply is taken: redirected input need not wait, so it is sent here. (A
    // terminal drawn as lines on standard output is sent at the waits.)
    if (!stdoutIsTerminal_ && !SendStdout()) EndProcess(kFailure);
    if (ReadingLinesOfTerminal() && owner_.life() != Life::Ours) return std::nullopt;
    std::optional<Key> key = stdin_.Next();
    if (key && key->code == KeyCode::Enter && ReadingLinesOfTerminal()) lineRenderer_.Echoed(screen_);
    return key;
  }
  // A suspend key that waited its turn acts here, once the keys typed
  // before it are answered.
  while (std::optional<Key> key = queue_.Take()) {
    if (key->code != KeyCode::Suspend) return key;
    owner_.SuspendKeyInTurn();
  }
  if (owner_.life() == Life::Lost) return Key{KeyCode::EndOfInput, EIO};
  return std::nullopt;
}

void LinuxPlatform::WaitForInput() {
  FlushOrEnd();
  if (queue_.Waiting()) owner_.SuspendKeyInTurn();
  if (stdinIsConsole_) {
    if (owner_.life() != Life::Lost) owner_.keyboard().WaitHere(wakeFd_);
    return;
  }
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {0, POLLIN, 0}};
  bool watchStdin = !stdin_.ended() && (!ReadingLinesOfTerminal() || owner_.life() == Life::Ours);
  if (poll(fds, watchStdin ? 2 : 1, -1) > 0 && fds[0].revents != 0) {
    std::uint64_t count;
    [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
  }
}

void LinuxPlatform::Sleep(int milliseconds) {
  FlushOrEnd();
  if (queue_.Waiting()) owner_.SuspendKeyInTurn();
  owner_.keyboard().TakeReadingBack();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void LinuxPlatform::HoldDrawing(bool hold) {
  if (hold && !held_) FlushOrEnd();
  held_ = hold;
}

// A terminal drawn on as lines gets its last line ended; the shell's prompt
// starts the next.
// A wait on the print service is a wait like the others: the screen is out
// first, the keyboard thread reads the keys meanwhile, and what wakes the
// program (a resize, a redraw after a stop) is drawn.
int LinuxPlatform::BeginPrintWait() {
  FlushOrEnd();
  if (queue_.Waiting()) owner_.SuspendKeyInTurn();
  owner_.keyboard().TakeReadingBack();
  return wakeFd_;
}

bool LinuxPlatform::BreakDuringPrintWait() {
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
  FlushOrEnd();
  return queue_.BreakRequested();
}

int LinuxPlatform::Close(int status) {
  held_ = false;
  if (!Flush(TerminalOwner::kGiveUpMs)) status = kFailure;
  if (lines_ && !lineRenderer_.atLineStart()) {
    std::string end;
    lineRenderer_.Finish(end);
    owner_.Write(end, TerminalOwner::kGiveUpMs);
  }
  owner_.End();
  return status;
}

// Sends the screen and redirected output; false once standard output
// failed. A message that standard output failed stands on the screen after
// the frame; on a terminal drawn as lines, which may be standard output
// itself, the screen's lines come first, before the prompt after them.
bool LinuxPlatform::Flush(int waitMs) {
  bool present = owner_.terminal().present();
  if (lines_) {
    bool sent = !stdout_.empty();
    SendStdout();
    if (sent && stdoutIsTerminal_) lineRenderer_.LineEnded();
  }
  if (present) DrawScreen(waitMs);
  SendStdout();
  return !outputFailed_;
}

void LinuxPlatform::FlushOrEnd() {
  if (!Flush(TerminalOwner::kForever)) EndProcess(kFailure);
  FinishStart();
}

// What the first screen is not kept waiting for, done once: at the first
// wait, once the first screen is out, or before the first key of redirected
// input is read, which needs the locale. Measured here, the locale's
// character set takes 140 us (setlocale reads the locale's files) and the
// terminal's description 350 us (the terminfo library loaded and the
// description read), where the whole first screen takes 0.7 ms. Then the
// keyboard thread, which nothing needs before the program first waits.
// $TERM names the terminal, as for every program on it.
void LinuxPlatform::FinishStart() {
  if (started_) return;
  started_ = true;
  CharacterSet set = LocaleCharacterSet();
  stdin_.UseCharacterSet(set);
  if (owner_.terminal().present() && !lines_) {
    TerminalDescription description = ReadTerminalDescription(std::getenv("TERM"));
    owner_.keyboard().UseKeys(std::move(description.keys), set);
    owner_.SetKeypadStrings(description.keypadOn, description.keypadOff);
  }
  if (std::optional<std::string> problem = owner_.StartKeyboard()) {
    owner_.Message(*problem);
    EndProcess(kFailure);
  }
}

// A pause holds all drawing, a resize included, until it ends; only a
// return from a stop draws meanwhile, and then the screen as it stood when
// the pause began, at the terminal's size.
void LinuxPlatform::DrawScreen(int waitMs) {
  frame_.clear();
  if (lines_) {
    // Back from a stop, the line the cursor stands in is written again: the
    // shell has written its own lines meanwhile, and the terminal dropped
    // what was typed in it.
    if (redraw_.exchange(false) && !lineRenderer_.atLineStart()) {
      frame_.append(screen_.Row(screen_.cursorRow()).substr(0, screen_.cursorColumn() - 1));
    }
    lineRenderer_.Frame(screen_, frame_);
  } else {
    if (held_ && !redraw_.load()) return;
    std::uint64_t size = resized_.exchange(0);
    // A resize that came after the pause key waits with the pause, also
    // while the break check has not taken the pause yet; one that came
    // before it is drawn with what was written before the pause.
    if (!queue_.Paused() || redraw_.load()) {
      if (std::uint64_t later = resizedInPause_.exchange(0)) size = later;
    }
    if (size != 0) {
      int rows = static_cast<int>(size >> 32);
      int columns = static_cast<int>(size & 0xffffffffu);
      renderer_.Resize(rows, columns);
      renderer_.SetNotice(SizeNotice({rows, columns}));
    }
    if (redraw_.exchange(false)) renderer_.Invalidate();
    renderer_.Frame(screen_, frame_);
  }
  if (bells_.pending()) frame_.append(static_cast<std::size_t>(bells_.Take(Bells::Clock::now())), '\a');
  if (frame_.empty()) return;
  if (!owner_.Write(frame_, waitMs) && stdoutIsConsole_) OutputFailed();
  owner_.NoteCursorAtLineStart(lines_ ? lineRenderer_.atLineStart() : renderer_.cursorColumn() == 1);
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
  std::uint64_t packed = std::uint64_t{static_cast<std::uint32_t>(size.rows)} << 32 | static_cast<std::uint32_t>(size.columns);
  // Which side of the pause key it came on is known only now.
  if (queue_.Paused()) {
    resizedInPause_.store(packed);
  } else {
    resizedInPause_.store(0);
    resized_.store(packed);
  }
  Wake(wakeFd_);
}

void LinuxPlatform::Redraw() {
  redraw_.store(true);
  Wake(wakeFd_);
}

// The waiting thread stops reading the terminal.
void LinuxPlatform::Released() { Wake(wakeFd_); }

// Line entry reading the terminal learns of it at its next key; a pause
// waiting for a key is ended by it.
void LinuxPlatform::TerminalLost() {
  if (stdinIsConsole_) queue_.Arrive(Key{KeyCode::EndOfInput, EIO});
  Wake(wakeFd_);
}

}  // namespace zavelo::platform
