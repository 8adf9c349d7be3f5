#include "platform/linux/terminal_owner.h"

#include <signal.h>
#include <termios.h>
#include <time.h>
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
// How often a start in the background with SIGTTOU ignored looks whether it
// has been brought to the foreground.
constexpr int kForegroundPollMs = 50;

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
  gTerminal.fd = terminal_.displayFd();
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
    gTerminal.fd = terminal_.drawFd();
    if (!lines_) keyboard_.ReadKeys(terminal_.readFd());
  }
  InstallLaterSignalHandlers();
  if (int error = keyboard_.Start()) return Problem("cannot start", error);
  return std::nullopt;
}

void TerminalOwner::SetKeypadStrings(std::string_view on, std::string_view off) {
  if (off.size() > sizeof gTerminal.keypadOff) return;
  std::lock_guard lock(output_);
  gTerminal.keypadOffLength.store(0);
  std::memcpy(gTerminal.keypadOff, off.data(), off.size());
  gTerminal.keypadOffLength.store(off.size());
  keypadOn_ = on;
  if (!keypadOn_.empty()) WriteLocked(keypadOn_, kGiveUpMs);  // only while raw
}

Life TerminalOwner::life() const { return gTerminal.life.load(); }

// A terminal that keeps its own line editing is left in its modes: it is
// read as lines and drawn on as lines. In the background the mode change
// stops the process (SIGTTOU) until the shell brings it to the foreground;
// with SIGTTOU ignored or blocked it would not, and the program would take
// the terminal from the shell: it waits instead, touching nothing, until it
// is brought there.
std::optional<std::string> TerminalOwner::TakeTerminal() {
  if (!terminal_.present()) return std::nullopt;
  if (!lines_) {
    bool stopsThere = StoppedByTheTerminal();
    while (!stopsThere && !terminal_.InForeground()) {
      timespec step{0, kForegroundPollMs * 1000000L};
      nanosleep(&step, nullptr);
    }
    termios modes;
    if (tcgetattr(gTerminal.fd, &modes) != 0) return Problem("cannot set up the terminal", errno);
    gTerminal.modes = modes;
    gTerminal.hasModes.store(true);
  }
  if (Handle(LifeEvent::Take) != LifeAction::Take || life() != Life::Ours) {
    return Problem("cannot set up the terminal", errno);
  }
  if (!lines_) {
    HoldStopsFromTheTerminal();
    keyboard_.ReadKeys(terminal_.readFd());
  }
  return std::nullopt;
}

// Raw mode from the saved modes (afresh: read first, as the shell left
// them), then keypad-transmit mode. Called with output_ held, the life
// already Ours, so that a signal while the modes change still restores.
bool TerminalOwner::EnterRaw(bool afresh) {
  {
    Busy taking(gTerminal.rawTaker);
    if (!taking.ok()) {
      errno = EINTR;
      return false;
    }
    termios modes;
    if (afresh && tcgetattr(gTerminal.fd, &modes) == 0) gTerminal.modes = modes;
    termios raw = RawModes(gTerminal.modes);
    if (tcsetattr(gTerminal.fd, TCSANOW, &raw) != 0) return false;
  }
  if (!keypadOn_.empty()) SendLocked(keypadOn_, kGiveUpMs, nullptr);
  return true;
}

// The one transition: see terminal_life.h. The state while the action runs
// is stored first, so that the keyboard thread stops reading and an ending
// signal's handler sees a restore under way; the state after it once it is
// done. What the listener is told and the stops come after the lock.
LifeAction TerminalOwner::Handle(LifeEvent event, int signo) {
  // A resize neither changes the terminal's life nor writes to it, so it
  // does not take the terminal from a frame under way: a frame given up on a
  // slow terminal would be lost until the next stop, and the resize would
  // leave the screen half drawn.
  if (event == LifeEvent::Resize) {
    LifeStep resize = Next(gTerminal.life.load(), event);
    ActAfter(resize.action, resize.next, signo);
    return resize.action;
  }
  LifeStep step;
  Life next;
  {
    Handover handover(output_);
    Life state = gTerminal.life.load();
    step = Next(state, event);
    if (step.action == LifeAction::None && step.next == state) return step.action;
    gTerminal.life.store(step.during);
    if (step.during != state) keyboard_.Nudge();
    next = step.next;
    if (!ActLocked(step.action)) {
      // Raw mode refused: as before. A restore refused in the background:
      // the terminal is another job's, its modes were never put back.
      bool restoring = step.during == Life::Stopping;
      next = restoring ? Life::Background : state;
      if (step.action == LifeAction::Restore) next = Life::Ended;
    }
    gTerminal.life.store(next);
    if (next != step.during) keyboard_.Nudge();
  }
  ActAfter(step.action, next, signo);
  return step.action;
}

bool TerminalOwner::ActLocked(LifeAction action) {
  switch (action) {
    case LifeAction::Take:
    case LifeAction::TakeAfresh:
      if (lines_) return true;
      return EnterRaw(action == LifeAction::TakeAfresh);
    case LifeAction::RestoreStopJob:
    case LifeAction::RestoreStop: return lines_ || RestoreTerminal(kStopWaitMs);
    case LifeAction::Restore: return lines_ || RestoreTerminal(kGiveUpMs);
    default: return true;
  }
}

void TerminalOwner::ActAfter(LifeAction action, Life next, int signo) {
  switch (action) {
    case LifeAction::Take:
    case LifeAction::TakeAfresh:
      if (next != Life::Ours || !keyboard_.running()) return;  // at start the first frame follows anyway
      listener_.Resized();
      listener_.Redraw();
      return;
    case LifeAction::Resize: listener_.Resized(); return;
    case LifeAction::RestoreStopJob:
      listener_.Released();
      StopJob(SIGTSTP);
      return;
    case LifeAction::RestoreStop:
    case LifeAction::Stop:
      listener_.Released();
      RaiseDefault(signo);
      return;
    case LifeAction::StopJob:
      listener_.Released();
      if (!IgnoredAtStart(SIGTTOU) && StopWouldHold()) StopJob(SIGTTOU);
      return;
    case LifeAction::Drop: listener_.TerminalLost(); return;
    case LifeAction::Restore:
    case LifeAction::Draw:
    case LifeAction::None: return;
  }
}

void TerminalOwner::End() {
  Handle(LifeEvent::End);
  keyboard_.Stop();
}

bool TerminalOwner::Write(std::string_view bytes, int waitMs) {
  std::lock_guard lock(output_);
  return WriteLocked(bytes, waitMs);
}

// A frame. None begins while another thread waits to take the terminal, and
// one that has to wait for the terminal asks, at least every 100 ms, whether
// the terminal is still the program's (KeepDrawing), on whichever
// description it is drawn, also as lines.
bool TerminalOwner::WriteLocked(std::string_view bytes, int waitMs) {
  if (!MayDraw()) return true;
  return SendLocked(bytes, waitMs, &KeepDrawing);
}

// An ending signal waits while bytes go out, and the keyboard thread takes
// it meanwhile; before that thread runs, it is taken here at once.
bool TerminalOwner::SendLocked(std::string_view bytes, int waitMs, KeepWriting keepWriting) {
  std::optional<EndingSignalsHeld> held;
  if (keyboard_.running()) held.emplace();
  Busy writing(gTerminal.writer);
  if (!writing.ok() || Next(gTerminal.life.load(), LifeEvent::Frame).action != LifeAction::Draw) return true;
  return WriteWithin(gTerminal.fd, bytes.data(), bytes.size(), waitMs, keepWriting, terminal_.ownOpen());
}

void TerminalOwner::Message(std::string_view line) {
  std::string text(line);
  if (!lines_ && MayBeRaw(life()) && terminal_.Shows(2)) {
    // Raw mode does not turn LF into CR LF; and the cursor may stand in a reply.
    text = (gTerminal.atLineStart.load() ? "" : "\r\n") + text + "\r\n";
    Write(text, kGiveUpMs);
    gTerminal.atLineStart.store(true);
    return;
  }
  WriteAllTo(2, text + "\n");
}

void TerminalOwner::NoteCursorAtLineStart(bool atLineStart) { gTerminal.atLineStart.store(atLineStart); }

// The restore's state is the process's: a second owner would share it.
TerminalOwner::TerminalOwner(KeyQueue& queue, Listener& listener) : keyboard_(queue, *this), queue_(queue), listener_(listener) {
  static std::atomic<bool> made{false};
  if (made.exchange(true)) throw std::logic_error("a second terminal owner");
}

// As the terminal's own suspend character would: only for the terminal's
// foreground job, and the whole job stops; a stop that would not hold is
// not begun (the terminal would only be given back while keys still
// arrive). A suspend key typed behind keys line entry has not answered yet
// waits its turn in the queue (SuspendKeyInTurn).
void TerminalOwner::SuspendKey() {
  if (queue_.SuspendInTurn()) SuspendKeyInTurn();
}

void TerminalOwner::SuspendKeyInTurn() {
  if (IgnoredAtStart(SIGTSTP) || !ForegroundJob(gTerminal.fd) || !StopWouldHold()) return;
  Handle(LifeEvent::SuspendKey);
}

// On the keyboard thread, outside any handler. A stop is a stop whoever
// sends it: the terminal's suspend character, kill, or the terminal itself
// for a job in its background. SIGQUIT is taken only for a terminal that
// keeps its own line editing, which sends it for the break key.
void TerminalOwner::SignalArrived(int signo) {
  switch (signo) {
    case SIGINT:
    case SIGQUIT: listener_.BreakSignal(); break;
    case SIGWINCH: Handle(LifeEvent::Resize); break;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      if (StopWouldHold()) Handle(LifeEvent::Stop, signo);
      break;
    case SIGCONT:
      Handle(terminal_.InForeground() ? LifeEvent::ContinueForeground : LifeEvent::ContinueBackground);
      break;
    default: break;
  }
}

void TerminalOwner::ReadRefused() { Handle(LifeEvent::ReadRefused); }

// A terminal that has hung up ends the program as SIGHUP would; one that
// ignores SIGHUP goes on without it.
void TerminalOwner::TerminalGone() {
  if (life() == Life::Lost) return;
  raise(SIGHUP);
  Handle(LifeEvent::Lost);
}

}  // namespace zavelo::platform
