#include "platform/linux/terminal_owner.h"

#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/linux/job_control.h"
#include "platform/linux/terminfo_file.h"
#include "platform/linux/signals.h"
#include "platform/linux/write_within.h"

namespace zavelo::platform {

namespace {

// How long a signal's end waits for a frame another thread is writing.
constexpr int kFrameWaitMs = 100;
// A stop gives the terminal back quickly; it is not the end.
constexpr int kStopWaitMs = 100;
constexpr char kShowCursor[] = "\x1b[?25h";

// What the restore needs, written before raw mode is on and read by signal
// handlers: plain data and atomics only.
struct Saved {
  std::atomic<int> fd{-1};  // the display: the program's own description once opened
  termios modes{};
  char keypadOff[32] = {};
  // Stored after the bytes: a restore sends the whole string or none of it.
  std::atomic<std::size_t> keypadOffLength{0};
};
Saved gSaved;
std::atomic<bool> gRaw{false};
// How many threads wait to take the terminal from whoever draws on it (for a
// stop, a continue, the end): a frame waiting for a slow terminal gives up at
// its next wait, and none begins meanwhile, so they have it within a moment.
// A frame given up is not lost: the screen is drawn whole once the terminal
// is the program's again.
std::atomic<int> gHandovers{0};
bool KeepDrawing() { return gRaw.load() && gHandovers.load() == 0; }

class Handover {
 public:
  explicit Handover(std::mutex& output) : lock_(output, std::defer_lock) {
    ++gHandovers;
    lock_.lock();
  }
  ~Handover() {
    lock_.unlock();
    --gHandovers;
  }
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;

 private:
  std::unique_lock<std::mutex> lock_;
};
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

constexpr char kCancel = '\x18';  // ends any sequence the terminal was in the middle of

// The one restore. Async-signal-safe; waits at most waitMs for the terminal
// to take its bytes. A terminal that does not take them in that time has its
// queued output discarded, the rest of a frame it has not read among it, so
// that the restore is the last thing it reads when it reads again. Modes are
// set at once (not after the output drains, which a stalled terminal never
// does), and keys typed but not read are dropped: they were typed to this
// program, not to the shell.
void RestoreTerminal(int waitMs) {
  if (!gRaw.exchange(false)) return;
  int fd = gSaved.fd.load();
  // In the background, the terminal and its modes belong to another job.
  pid_t group = tcgetpgrp(fd);
  if (group >= 0 && group != getpgrp()) return;
  char bytes[1 + sizeof gSaved.keypadOff + sizeof kShowCursor + 2];
  std::size_t length = 0;
  Append(bytes, length, &kCancel, 1);
  Append(bytes, length, gSaved.keypadOff, gSaved.keypadOffLength.load());
  Append(bytes, length, kShowCursor, sizeof kShowCursor - 1);
  if (!gAtLineStart.load()) Append(bytes, length, "\r\n", 2);
  if (!WriteWithin(fd, bytes + 1, length - 1, waitMs)) {
    tcflush(fd, TCOFLUSH);
    WriteWithin(fd, bytes, length, 0);
  }
  gAtLineStart.store(true);
  tcflush(fd, TCIFLUSH);
  tcsetattr(fd, TCSANOW, &gSaved.modes);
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
  lines_ = terminal_.present() && CursorAddressing(std::getenv("TERM")) == Addressing::None;
  InstallSignalHandlers(&RestoreBeforeEnd, lines_);
  if (int error = keyboard_.Open()) return Problem("cannot start", error);
  return std::nullopt;
}

// The terminal's own description is opened now rather than at start: a
// frame and a read on it never wait inside the kernel, and it costs the
// first screen nothing.
std::optional<std::string> TerminalOwner::StartKeyboard() {
  if (keyboard_.running()) return std::nullopt;
  {
    std::lock_guard lock(output_);
    terminal_.OpenOwn();
    gSaved.fd = terminal_.drawFd();
    if (ours_.load() && !lines_) keyboard_.ReadKeys(terminal_.readFd());
  }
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

// A terminal that keeps its own line editing is left in its modes: it is
// read as lines and drawn on as lines.
std::optional<std::string> TerminalOwner::TakeTerminal() {
  if (!terminal_.present()) return std::nullopt;
  std::lock_guard lock(output_);
  wanted_.store(true);
  if (lines_) {
    ours_.store(true);
    return std::nullopt;
  }
  termios modes;
  if (tcgetattr(gSaved.fd, &modes) != 0) return Problem("cannot set up the terminal", errno);
  gSaved.modes = modes;
  // In the background this stops the process (SIGTTOU) until the shell
  // brings it to the foreground; the signals are handled by now.
  if (!EnterRaw()) {
    wanted_.store(false);
    return Problem("cannot set up the terminal", errno);
  }
  HoldStopsFromTheTerminal();
  ours_.store(true);
  keyboard_.ReadKeys(terminal_.readFd());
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
  if (!keypadOn_.empty()) SendLocked(keypadOn_, kGiveUpMs, nullptr);
  return true;
}

void TerminalOwner::GiveBack() {
  if (givenBack_) return;
  givenBack_ = true;
  wanted_.store(false);
  {
    Handover handover(output_);
    ours_.store(false);
    RestoreTerminal(kGiveUpMs);
  }
  keyboard_.Stop();
}

bool TerminalOwner::Write(std::string_view bytes, int waitMs) {
  std::lock_guard lock(output_);
  return WriteLocked(bytes, waitMs);
}

// A frame. None begins while another thread waits to take the terminal, and
// on the program's own description one that has to wait for the terminal
// asks before each part whether the terminal is still the program's.
bool TerminalOwner::WriteLocked(std::string_view bytes, int waitMs) {
  if (gHandovers.load() > 0) return true;
  return SendLocked(bytes, waitMs, terminal_.ownOpen() && !lines_ ? &KeepDrawing : nullptr);
}

// An ending signal waits while bytes go out, and the keyboard thread takes
// it meanwhile; before that thread runs, it is taken here at once.
bool TerminalOwner::SendLocked(std::string_view bytes, int waitMs, KeepWriting keepWriting) {
  std::optional<EndingSignalsHeld> held;
  if (keyboard_.running()) held.emplace();
  Busy writing(gWriter);
  bool drawable = gRaw.load() || (lines_ && ours_.load());
  if (!writing.ok() || !drawable || lost_.load()) return true;
  return WriteWithin(gSaved.fd, bytes.data(), bytes.size(), waitMs, keepWriting);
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

// On the keyboard thread, outside any handler. A stop is a stop whoever
// sends it: the terminal's suspend character, kill, or the terminal itself
// for a job in its background. SIGQUIT is taken only for a terminal that
// keeps its own line editing, which sends it for the break key.
void TerminalOwner::SignalArrived(int signo) {
  switch (signo) {
    case SIGINT:
    case SIGQUIT: listener_.BreakSignal(); break;
    case SIGWINCH: listener_.Resized(); break;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU: Suspend(signo); break;
    case SIGCONT: Resume(); break;
    default: break;
  }
}

// The terminal goes back to the shell before the stop, and SIGCONT brings
// the program back (Resume). A stop that would not hold is not begun: the
// terminal would only be given back while keys still arrive.
void TerminalOwner::Suspend(int signo) {
  if (!StopWouldHold()) return;
  {
    Handover handover(output_);
    ours_.store(false);
    keyboard_.StopReading();
    if (gRaw.load()) suspended_.store(true);
    RestoreTerminal(kStopWaitMs);
  }
  listener_.GivenBack();
  RaiseDefault(signo);
}

// Continued. In the foreground: raw mode again (the shell may have changed
// the modes meanwhile, also after a stop the program did not see), the
// size read again (it may have changed while the program was stopped, with
// no SIGWINCH seen), and everything drawn again. In the background (bg,
// kill -CONT): the terminal is another job's, so it is neither taken nor
// read, and the program stops again as the terminal stops a job that
// touches it from its background; the SIGCONT that comes with fg brings it
// back. (A shell's fg sends none to a job that is running.)
void TerminalOwner::Resume() {
  if (!wanted_.load() || lost_.load()) return;
  if (!terminal_.InForeground()) {
    InBackground();
    return;
  }
  {
    Handover handover(output_);
    if (!lines_) {
      if (!EnterRaw()) return;
      keyboard_.ReadKeys(terminal_.readFd());
    }
    ours_.store(true);
  }
  listener_.Resized();
  listener_.Redraw();
}

// The terminal is another job's now: after a continue in the background, or
// a read refused there (a stop the program could not see, SIGSTOP, then
// bg). Its modes are not the program's to put back, so nothing is written
// or set; nothing is drawn or read, and the program stops until it is
// continued in the foreground. With SIGTTOU ignored it waits, given back,
// for a continue instead.
void TerminalOwner::InBackground() {
  {
    Handover handover(output_);
    ours_.store(false);
    gRaw.store(false);
    keyboard_.StopReading();
  }
  listener_.GivenBack();
  if (!IgnoredAtStart(SIGTTOU) && StopWouldHold()) RaiseDefault(SIGTTOU);
}

// A terminal that has hung up ends the program as SIGHUP would; one that
// ignores SIGHUP goes on without it.
void TerminalOwner::TerminalGone() {
  if (goneSeen_.exchange(true)) return;
  raise(SIGHUP);
  lost_.store(true);
  ours_.store(false);
  gRaw.store(false);
  listener_.TerminalLost();
}

}  // namespace zavelo::platform
