#include "platform/linux/terminal_owner.h"

#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/linux/job_control.h"
#include "platform/linux/signals.h"
#include "platform/linux/write_within.h"

namespace zavelo::platform {

namespace {

constexpr auto kHandover = std::chrono::milliseconds(200);
// How long a signal's end waits for a frame another thread is writing.
constexpr int kFrameWaitMs = 100;
// A stop gives the terminal back quickly; it is not the end.
constexpr int kStopWaitMs = 100;
constexpr char kShowCursor[] = "\x1b[?25h";

// What the restore needs, written before raw mode is on and read by signal
// handlers: plain data and atomics only.
struct Saved {
  int fd = -1;  // the display
  termios modes{};
  char keypadOff[32] = {};
  // Stored after the bytes: a restore sends the whole string or none of it.
  std::atomic<std::size_t> keypadOffLength{0};
};
Saved gSaved;
std::atomic<bool> gRaw{false};
std::atomic<bool> gAtLineStart{true};
// Set once a signal is ending the process: nothing is drawn and raw mode is
// not taken again after that. A thread about to write to the terminal or to
// take raw mode names itself first and then looks at gEnding; the ending
// handler sets gEnding first and then waits for any thread named (sequentially
// consistent atomics: one of the two always sees the other).
std::atomic<bool> gEnding{false};
// A thread is named by the address of its own copy of this byte: taken
// without a system call, also in a signal handler.
thread_local char gThreadMark;
std::atomic<const char*> gWriter{nullptr};    // the thread writing to the terminal
std::atomic<const char*> gRawTaker{nullptr};  // the thread taking raw mode

// Names the calling thread in slot for as long as it lives; false (and no
// name) once a signal is ending the process.
class Busy {
 public:
  explicit Busy(std::atomic<const char*>& slot) : slot_(slot) {
    slot_.store(&gThreadMark);
    if (gEnding.load()) slot_.store(nullptr);
  }
  ~Busy() { slot_.store(nullptr); }
  bool ok() const { return slot_.load() != nullptr; }

 private:
  std::atomic<const char*>& slot_;
};

void Append(char* to, std::size_t& length, const char* bytes, std::size_t count) {
  std::memcpy(to + length, bytes, count);
  length += count;
}

// The one restore. Async-signal-safe; waits at most waitMs for the terminal
// to take its bytes. Modes are set at once (not after the output drains, which
// a stalled terminal never does), and keys typed but not read are dropped:
// they were typed to this program, not to the shell.
void RestoreTerminal(int waitMs) {
  if (!gRaw.exchange(false)) return;
  // In the background, the terminal and its modes belong to another job.
  pid_t group = tcgetpgrp(gSaved.fd);
  if (group >= 0 && group != getpgrp()) return;
  char bytes[sizeof gSaved.keypadOff + sizeof kShowCursor + 2];
  std::size_t length = 0;
  Append(bytes, length, gSaved.keypadOff, gSaved.keypadOffLength.load());
  Append(bytes, length, kShowCursor, sizeof kShowCursor - 1);
  if (!gAtLineStart.load()) Append(bytes, length, "\r\n", 2);
  WriteWithin(gSaved.fd, bytes, length, waitMs);
  gAtLineStart.store(true);
  tcflush(gSaved.fd, TCIFLUSH);
  tcsetattr(gSaved.fd, TCSANOW, &gSaved.modes);
}

// Waits a moment for another thread named in slot to be done.
void AwaitOther(const std::atomic<const char*>& slot) {
  timespec step{0, 1000000};
  for (int waited = 0; waited < kFrameWaitMs; ++waited) {
    const char* other = slot.load();
    if (other == nullptr || other == &gThreadMark) return;
    nanosleep(&step, nullptr);
  }
}

// Before a signal ends the process. A frame another thread is writing gets a
// moment to finish, so that no sequence is left cut in half, and so does a
// change to raw mode, so that it is undone. A second signal, in another
// thread, waits for the first one's restore rather than ending the process
// in the middle of it.
std::atomic<int> gEndRestore{0};  // 0 not begun, 1 under way, 2 done

void RestoreBeforeEnd() {
  int notBegun = 0;
  if (!gEndRestore.compare_exchange_strong(notBegun, 1)) {
    timespec step{0, 1000000};
    for (int waited = 0; waited < 5 * kFrameWaitMs && gEndRestore.load() != 2; ++waited) nanosleep(&step, nullptr);
    return;
  }
  gEnding.store(true);
  AwaitOther(gWriter);
  AwaitOther(gRawTaker);
  RestoreTerminal(0);
  gEndRestore.store(2);
}

termios RawModes(termios modes) {
  modes.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  modes.c_oflag &= ~OPOST;
  modes.c_cflag |= CS8;
  modes.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

std::string Problem(const char* what, int error) {
  return std::string("zavelo: ") + what + ": " + std::strerror(error);
}

bool WriteAllTo(int fd, std::string_view text) {
  return WriteWithin(fd, text.data(), text.size(), TerminalOwner::kGiveUpMs);
}

}  // namespace

std::optional<std::string> TerminalOwner::Start() {
  if (int error = descriptors_.Take()) return Problem("cannot start", error);
  if (int error = terminal_.Open()) return Problem("cannot start", error);
  gSaved.fd = terminal_.displayFd();
  InstallSignalHandlers(&RestoreBeforeEnd);
  if (int error = keyboard_.Open()) return Problem("cannot start", error);
  return std::nullopt;
}

std::optional<std::string> TerminalOwner::StartKeyboard() {
  InstallLaterSignalHandlers();
  if (int error = keyboard_.Start()) return Problem("cannot start", error);
  return std::nullopt;
}

void TerminalOwner::SetKeypadStrings(std::string_view on, std::string_view off) {
  if (off.size() > sizeof gSaved.keypadOff) return;
  std::lock_guard lock(output_);
  gSaved.keypadOffLength.store(0);
  std::memcpy(gSaved.keypadOff, off.data(), off.size());
  gSaved.keypadOffLength.store(off.size());
  keypadOn_ = on;
  if (!keypadOn_.empty()) WriteLocked(keypadOn_, kGiveUpMs);  // only while raw
}

std::optional<std::string> TerminalOwner::TakeTerminal() {
  if (!terminal_.present()) return std::nullopt;
  std::lock_guard lock(output_);
  termios modes;
  if (tcgetattr(gSaved.fd, &modes) != 0) return Problem("cannot set up the terminal", errno);
  gSaved.modes = modes;
  // In the background this stops the process (SIGTTOU) until the shell
  // brings it to the foreground; the signals are handled by now.
  if (!EnterRaw()) return Problem("cannot set up the terminal", errno);
  wanted_.store(true);
  keyboard_.ReadKeys(terminal_.keyFd());
  return std::nullopt;
}

// Raw mode from the saved modes, then keypad-transmit mode. Called with
// output_ held.
bool TerminalOwner::EnterRaw() {
  {
    Busy taking(gRawTaker);
    if (!taking.ok()) {
      errno = EINTR;
      return false;
    }
    // After its own stop the program takes the modes as the shell left them.
    termios modes;
    if (suspended_.exchange(false) && tcgetattr(gSaved.fd, &modes) == 0) gSaved.modes = modes;
    termios raw = RawModes(gSaved.modes);
    gRaw.store(true);  // before the change: a signal during it still restores
    if (tcsetattr(gSaved.fd, TCSANOW, &raw) != 0) {
      int error = errno;
      gRaw.store(false);
      errno = error;
      return false;
    }
  }
  if (!keypadOn_.empty()) WriteLocked(keypadOn_, kGiveUpMs);
  return true;
}

void TerminalOwner::GiveBack() {
  if (givenBack_) return;
  givenBack_ = true;
  wanted_.store(false);
  {
    std::unique_lock lock(output_, kHandover);
    RestoreTerminal(kGiveUpMs);
  }
  keyboard_.Stop();
}

bool TerminalOwner::Write(std::string_view bytes, int waitMs) {
  std::lock_guard lock(output_);
  return WriteLocked(bytes, waitMs);
}

// An ending signal waits while bytes go out, and the keyboard thread takes
// it meanwhile; before that thread runs, it is taken here at once.
bool TerminalOwner::WriteLocked(std::string_view bytes, int waitMs) {
  std::optional<EndingSignalsHeld> held;
  if (keyboard_.running()) held.emplace();
  Busy writing(gWriter);
  if (!writing.ok() || !gRaw.load() || lost_.load()) return true;
  return WriteWithin(gSaved.fd, bytes.data(), bytes.size(), waitMs);
}

void TerminalOwner::Message(std::string_view line) {
  std::string text(line);
  if (gRaw.load() && terminal_.Shows(2)) {
    // Raw mode does not turn LF into CR LF; and the cursor may stand in a reply.
    text = (gAtLineStart.load() ? "" : "\r\n") + text + "\r\n";
    Write(text, kGiveUpMs);
    gAtLineStart.store(true);
    return;
  }
  WriteAllTo(2, text + "\n");
}

void TerminalOwner::NoteCursorAtLineStart(bool atLineStart) { gAtLineStart.store(atLineStart); }

// As the terminal's own suspend character would: only for the terminal's
// foreground job, and the whole job stops.
void TerminalOwner::SuspendKey() {
  if (IgnoredAtStart(SIGTSTP) || !ForegroundJob(gSaved.fd)) return;
  kill(0, SIGTSTP);
}

// On the keyboard thread, outside any handler.
void TerminalOwner::SignalArrived(int signo) {
  switch (signo) {
    case SIGINT: listener_.BreakSignal(); break;
    case SIGWINCH: listener_.Resized(); break;
    case SIGTSTP: Suspend(); break;
    case SIGCONT: Resume(); break;
    default: break;
  }
}

// The terminal goes back to the shell before the stop, and SIGCONT brings
// the program back (Resume). A stop that would not hold is not begun: the
// terminal would only be given back while keys still arrive.
void TerminalOwner::Suspend() {
  if (!StopWouldHold()) return;
  {
    std::unique_lock lock(output_, kHandover);
    RestoreTerminal(kStopWaitMs);
    suspended_.store(true);
  }
  RaiseDefault(SIGTSTP);
}

// Raw mode again once the program is in the foreground (the shell may have
// changed the modes meanwhile, also after a stop the program did not see);
// in the background it stays given back (its next read of the terminal stops
// it until it is brought to the foreground).
void TerminalOwner::Resume() {
  if (!wanted_.load() || lost_.load() || !terminal_.InForeground()) return;
  std::unique_lock lock(output_, kHandover);
  if (EnterRaw()) listener_.Redraw();
}

// A terminal that has hung up ends the program as SIGHUP would; one that
// ignores SIGHUP goes on without it.
void TerminalOwner::TerminalGone() {
  if (goneSeen_.exchange(true)) return;
  raise(SIGHUP);
  lost_.store(true);
  gRaw.store(false);
  listener_.TerminalLost();
}

}  // namespace zavelo::platform
