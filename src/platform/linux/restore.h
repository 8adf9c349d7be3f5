// The one restore of the terminal, and everything it needs: the terminal's
// life (terminal_life.h) and the saved modes, the only state of the program
// that signal handlers read, in one place.
//
// The terminal's owner fills it in as it takes the terminal; the restore
// puts the terminal back from it, on the program's own end, on a stop, and
// in the handler of a signal that ends the process, where it never blocks.
// A handler cannot be given an object, so there is one TerminalRecord, as
// there is one process, and one terminal owner, which TerminalOwner checks.
//
// Who touches the terminal, and how they keep out of each other's way:
//   - frames and other bytes are written by whoever holds the owner's output
//     lock; a thread that wants the terminal for a stop, a continue or the
//     end takes it with a Handover, and a frame waiting for a slow terminal
//     gives up at its next wait (KeepDrawing), so a Handover has the lock
//     within a moment. A frame given up is not lost: the whole screen is
//     drawn again once the terminal is the program's again;
//   - a handler ending the process takes no lock: it marks the process as
//     ending, waits a moment for a thread named as writing, taking raw mode
//     or restoring (Busy), then restores if the terminal's life says its
//     modes may still be raw (a restore under way, Stopping or Ending, is
//     finished by the handler).
#pragma once

#include <termios.h>

#include <atomic>
#include <cstddef>
#include <mutex>

#include "platform/linux/terminal_life.h"

namespace zavelo::platform {

struct TerminalRecord {
  // The display: the program's own description of it once opened.
  std::atomic<int> fd{-1};
  // The terminal's life: changed only by TerminalOwner::Handle.
  std::atomic<Life> life{Life::Starting};
  // The modes to put back: as found, or after a stop of the program's own,
  // as the shell left them. Written only while the terminal is not raw;
  // hasModes once they are there (never for a terminal read as lines).
  termios modes{};
  std::atomic<bool> hasModes{false};
  // The string that ends keypad-transmit mode, if the terminal has one. Its
  // length is stored after its bytes: a restore sends all of it or nothing.
  char keypadOff[32] = {};
  std::atomic<std::size_t> keypadOffLength{0};
  // Whether the terminal's cursor stands at the start of a line, so that
  // the restore ends the line the cursor is on.
  std::atomic<bool> atLineStart{true};
  // A signal is ending the process: nothing is drawn and raw mode is not
  // taken again. A thread about to write or take raw mode names itself in
  // writer or rawTaker and then looks at ending; the handler sets ending
  // and then waits for a thread named (sequentially consistent atomics:
  // one of the two always sees the other).
  std::atomic<bool> ending{false};
  std::atomic<const char*> writer{nullptr};
  std::atomic<const char*> rawTaker{nullptr};
  std::atomic<const char*> restorer{nullptr};
  // 0 not begun, 1 under way, 2 done: a second ending signal, in another
  // thread, waits for the first one's restore.
  std::atomic<int> endRestore{0};
  // Threads waiting to take the terminal from whoever draws on it.
  std::atomic<int> handovers{0};
};

extern TerminalRecord gTerminal;

// The one restore. Async-signal-safe; waits at most waitMs for the terminal
// to take its bytes. Does nothing without saved modes, nor in the terminal's
// background, where the terminal and its modes are another job's: false
// then. The caller says when there is something to restore (the life).
bool RestoreTerminal(int waitMs);
// For the handler of a signal that ends the process: the restore, once.
void RestoreBeforeEnd();

// Names the calling thread in slot for as long as it lives; ok() is false
// (and no name is left) once a signal is ending the process.
class Busy {
 public:
  explicit Busy(std::atomic<const char*>& slot);
  ~Busy() { slot_.store(nullptr); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  bool ok() const { return slot_.load() != nullptr; }

 private:
  std::atomic<const char*>& slot_;
};

// Takes the terminal from whoever draws on it: see above.
class Handover {
 public:
  explicit Handover(std::mutex& output);
  ~Handover();
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;

 private:
  std::unique_lock<std::mutex> lock_;
};

// Asked by a frame that has waited: false once it should give up.
bool KeepDrawing();
// Whether a frame may begin now.
inline bool MayDraw() { return gTerminal.handovers.load() == 0; }

}  // namespace zavelo::platform
