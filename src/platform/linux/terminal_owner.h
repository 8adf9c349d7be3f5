// The terminal's life: how the program takes the terminal, and every way it
// gives it back, in one place. What the restore needs, the one state signal
// handlers read, is in restore.h.
//
// Start, in this order, before the terminal is touched (Start):
//   1. the standard descriptors: one found closed is held by /dev/null;
//   2. which terminal, and the descriptors the run needs on it; whether it
//      can move the cursor (a terminal that cannot is drawn on and read as
//      lines, and left in its own modes);
//   3. the signals, handled before anything can wait for them (one ignored
//      at start stays ignored; those only ever sent on purpose, such as the
//      user and real-time signals, are held until the first screen is out,
//      when their handlers go in);
//   4. what the keyboard thread needs.
// Any of them failing is one line for standard error, and the terminal is
// never touched.
//
// Then, when the program installs its keyboard watcher (TakeTerminal):
//   5. in the background, the mode change stops the process until it is
//      brought to the foreground; it can be killed meanwhile (with SIGTTOU
//      ignored or blocked, which the stop needs, the program waits there
//      without touching the terminal);
//   6. the modes are saved, then raw mode; a terminal that refuses it is one
//      line for standard error, before anything is drawn.
// Once the first frame is out, the rest, in one step (StartKeyboard, from
// the platform's one after-the-first-frame step): the program's own
// non-blocking description of the terminal, the handlers of the signals
// held till then (SIGTTIN and SIGTTOU among them, taken as stops from then
// on), and the keyboard thread; keypad-transmit mode too, once the
// terminal's description is read (SetKeypadStrings).
//
// Every end goes out through one restore (restore.h), which undoes
// keypad-transmit mode, shows the cursor, ends the line the cursor is on,
// puts the saved modes back and drops keys typed and not read, and only
// while the program is in the terminal's foreground:
//   - the program's own end (normal, after a break, after an error report):
//     End, which waits a short, bounded time for a slow terminal;
//   - a signal that ends the process, a crash: the signal's handler, without
//     waiting, then the signal's default action (SIGKILL cannot be handled);
//   - the terminal hanging up: as SIGHUP (when SIGHUP is ignored, the
//     program goes on without the terminal);
//   - a stop (SIGTSTP, SIGTTIN, SIGTTOU, or the suspend key): the restore,
//     then the stop; continued in the foreground, raw mode again, the size
//     read again and everything redrawn; continued in the background, the
//     terminal left alone and the job stopped again;
//   - an exception that ends the program: the destructor.
//
// When is what: the terminal's life (terminal_life.h, where the table of
// events against states is) changes only in Handle, under the output lock,
// so that its events are taken one after another in the order they came.
// Which thread does what:
//   - the main thread: the start, taking the terminal, frames and messages
//     (Write, under the output lock), the end, and a suspend key that had to
//     wait its turn behind keys typed before it;
//   - the keyboard thread: the taken signals (stops, continues, resizes,
//     the break), what a read finds (keys, the suspend key, a hang-up, a
//     read refused in the background);
//   - whichever thread reads the terminal (the keyboard thread, or the main
//     thread while line entry waits): a suspend key in its turn;
//   - signal handlers: only read the life and the saved modes (restore.h).
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_queue.h"
#include "platform/linux/descriptors.h"
#include "platform/linux/keyboard_thread.h"
#include "platform/linux/terminal.h"
#include "platform/linux/terminal_life.h"
#include "platform/linux/write_within.h"

namespace zavelo::platform {

class TerminalOwner final : private KeyboardEvents {
 public:
  // What the owner tells the platform, from the keyboard thread or from the
  // thread that waits for keys.
  class Listener {
   public:
    virtual void KeysArrived() = 0;
    virtual void BreakSignal() = 0;  // SIGINT
    virtual void Resized() = 0;
    // The terminal is the program's again after a stop: its content is
    // unknown.
    virtual void Redraw() = 0;
    // The terminal is given back for a stop, or is another job's: nothing is
    // drawn on it or read from it until Redraw.
    virtual void Released() = 0;
    // The terminal has gone and SIGHUP is ignored: it is neither drawn nor
    // read any more.
    virtual void TerminalLost() = 0;

   protected:
    ~Listener() = default;
  };

  // How long the program's own end waits for a terminal that does not take
  // its last bytes.
  static constexpr int kGiveUpMs = 1000;
  static constexpr int kForever = -1;

  // Made once in a process: the restore's state is the process's own.
  TerminalOwner(KeyQueue& queue, Listener& listener);
  ~TerminalOwner() { End(); }
  TerminalOwner(const TerminalOwner&) = delete;
  TerminalOwner& operator=(const TerminalOwner&) = delete;

  // Steps 1 to 4; the line to print if the run cannot start.
  std::optional<std::string> Start();
  // Steps 5 and 6; the line to print if the terminal cannot be set up.
  std::optional<std::string> TakeTerminal();
  // The line to print if the keyboard thread cannot be started.
  std::optional<std::string> StartKeyboard();
  // The program's own end.
  void End();
  // A suspend key that waited for the keys typed before it (KeyQueue), on
  // the thread that took it from the queue.
  void SuspendKeyInTurn();

  // The strings that switch keypad-transmit mode on and off. Set before
  // TakeTerminal, "on" goes out once raw mode is taken; set while the
  // terminal is raw, at once. From then on every return to raw mode sends
  // "on" again, and every restore sends "off". Too long an "off" string and
  // neither is used.
  void SetKeypadStrings(std::string_view on, std::string_view off);

  const Terminal& terminal() const { return terminal_; }
  const StandardDescriptors& descriptors() const { return descriptors_; }
  KeyboardThread& keyboard() { return keyboard_; }
  Life life() const;
  // The terminal keeps its own line editing and cannot move the cursor (its
  // description says so): it is left in its modes, read and drawn as lines.
  bool lines() const { return lines_; }

  // Bytes for the terminal, while it is raw (none are sent while it is given
  // back); waits up to waitMs for a terminal that is slow to take them, and
  // never leaves a sequence cut in half by a stop. False if the terminal
  // failed, with errno set.
  bool Write(std::string_view bytes, int waitMs = kForever);
  // A line for standard error, ended as the terminal's mode at this moment
  // needs when standard error is the terminal.
  void Message(std::string_view line);
  // Where the renderer left the terminal's cursor, for ending its line.
  void NoteCursorAtLineStart(bool atLineStart);

 private:
  void KeysArrived() override { listener_.KeysArrived(); }
  void SuspendKey() override;
  void SignalArrived(int signo) override;
  void TerminalGone() override;
  void ReadRefused() override;

  // The one place the terminal's life changes; signo is the signal behind
  // the event, if any. Returns what the event did.
  LifeAction Handle(LifeEvent event, int signo = 0);
  // The parts of an action done under the output lock; false if it failed
  // (raw mode refused; a restore found the program in the background).
  bool ActLocked(LifeAction action);
  void ActAfter(LifeAction action, Life next, int signo);
  bool EnterRaw(bool afresh);
  bool WriteLocked(std::string_view bytes, int waitMs);
  bool SendLocked(std::string_view bytes, int waitMs, KeepWriting keepWriting);

  StandardDescriptors descriptors_;
  Terminal terminal_;
  KeyboardThread keyboard_;
  KeyQueue& queue_;
  Listener& listener_;
  // Held while bytes go to the terminal and while the terminal changes hands.
  std::mutex output_;
  std::string keypadOn_;
  bool lines_ = false;
};

}  // namespace zavelo::platform
