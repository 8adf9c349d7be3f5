#include "platform/linux/terminal_owner.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/linux/job_control.h"
#include "platform/linux/restore.h"
#include "platform/linux/signals.h"
#include "platform/linux/terminfo_file.h"
#include "platform/linux/write_within.h"

namespace zavelo::platform {

namespace {

// A stop gives the terminal back quickly; it is not the end.
constexpr int kStopWaitMs = 100;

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
  gRestore.fd = terminal_.displayFd();
  lines_ = terminal_.present() && CursorAddressing(std::getenv("TERM")) == Addressing::None;
  InstallSignalHandlers(&RestoreBeforeEnd, lines_);
  if (int error = keyboard_.Open()) return Problem("cannot start", error);
  return std::nullopt;
}

// The terminal's own description is opened now rather than at start: a
// frame and a read on it never wait inside the kernel, and it costs the
// first screen nothing.
std::optional<std::string> TerminalOwner::StartKeyboard() {
  {
    std::lock_guard lock(output_);
    terminal_.OpenOwn();
    gRestore.fd = terminal_.drawFd();
    if (ours_.load() && !lines_) keyboard_.ReadKeys(terminal_.readFd());
  }
  InstallLaterSignalHandlers();
  if (int error = keyboard_.Start()) return Problem("cannot start", error);
  return std::nullopt;
}

void TerminalOwner::SetKeypadStrings(std::string_view on, std::string_view off) {
  if (off.size() > sizeof gRestore.keypadOff) return;
  std::lock_guard lock(output_);
  gRestore.keypadOffLength.store(0);
  std::memcpy(gRestore.keypadOff, off.data(), off.size());
  gRestore.keypadOffLength.store(off.size());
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
  if (tcgetattr(gRestore.fd, &modes) != 0) return Problem("cannot set up the terminal", errno);
  gRestore.modes = modes;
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
    Busy taking(gRestore.rawTaker);
    if (!taking.ok()) {
      errno = EINTR;
      return false;
    }
    // After its own stop the program takes the modes as the shell left them.
    termios modes;
    if (suspended_.exchange(false) && tcgetattr(gRestore.fd, &modes) == 0) gRestore.modes = modes;
    termios raw = RawModes(gRestore.modes);
    gRestore.raw.store(true);  // before the change: a signal during it still restores
    if (tcsetattr(gRestore.fd, TCSANOW, &raw) != 0) {
      int error = errno;
      gRestore.raw.store(false);
      errno = error;
      return false;
    }
  }
  if (!keypadOn_.empty()) SendLocked(keypadOn_, kGiveUpMs, nullptr);
  return true;
}

void TerminalOwner::GiveBack() {
  if (givenBack_.exchange(true)) return;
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
  if (!MayDraw()) return true;
  return SendLocked(bytes, waitMs, terminal_.ownOpen() && !lines_ ? &KeepDrawing : nullptr);
}

// An ending signal waits while bytes go out, and the keyboard thread takes
// it meanwhile; before that thread runs, it is taken here at once.
bool TerminalOwner::SendLocked(std::string_view bytes, int waitMs, KeepWriting keepWriting) {
  std::optional<EndingSignalsHeld> held;
  if (keyboard_.running()) held.emplace();
  Busy writing(gRestore.writer);
  bool drawable = gRestore.raw.load() || (lines_ && ours_.load());
  if (!writing.ok() || !drawable || lost_.load()) return true;
  return WriteWithin(gRestore.fd, bytes.data(), bytes.size(), waitMs, keepWriting);
}

void TerminalOwner::Message(std::string_view line) {
  std::string text(line);
  if (gRestore.raw.load() && terminal_.Shows(2)) {
    // Raw mode does not turn LF into CR LF; and the cursor may stand in a reply.
    text = (gRestore.atLineStart.load() ? "" : "\r\n") + text + "\r\n";
    Write(text, kGiveUpMs);
    gRestore.atLineStart.store(true);
    return;
  }
  WriteAllTo(2, text + "\n");
}

void TerminalOwner::NoteCursorAtLineStart(bool atLineStart) { gRestore.atLineStart.store(atLineStart); }

// The restore's state is the process's: a second owner would share it.
TerminalOwner::TerminalOwner(KeyQueue& queue, Listener& listener) : keyboard_(queue, *this), listener_(listener) {
  static std::atomic<bool> made{false};
  if (made.exchange(true)) throw std::logic_error("a second terminal owner");
}

// As the terminal's own suspend character would: only for the terminal's
// foreground job, and the whole job stops; not once the terminal is given
// back for the end.
void TerminalOwner::SuspendKey() {
  if (givenBack_.load() || IgnoredAtStart(SIGTSTP) || !ForegroundJob(gRestore.fd)) return;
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
// terminal would only be given back while keys still arrive. Nor is a
// SIGTSTP once the terminal is given back for the end, which the suspend key
// sends when it comes with the last keys: the program ends at once instead.
void TerminalOwner::Suspend(int signo) {
  if (!StopWouldHold()) return;
  {
    Handover handover(output_);
    if (signo == SIGTSTP && givenBack_.load()) return;
    ours_.store(false);
    keyboard_.StopReading();
    if (gRestore.raw.load()) suspended_.store(true);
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
    gRestore.raw.store(false);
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
  gRestore.raw.store(false);
  listener_.TerminalLost();
}

}  // namespace zavelo::platform
