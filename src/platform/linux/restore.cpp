#include "platform/linux/restore.h"

#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/linux/write_within.h"

namespace zavelo::platform {

TerminalRecord gTerminal;

namespace {

// How long a signal's end waits for a frame another thread is writing.
constexpr int kFrameWaitMs = 100;
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kCancel = '\x18';  // ends any sequence the terminal was in the middle of

// A thread is named by the address of its own copy of this byte: taken
// without a system call, also in a signal handler.
thread_local char tThreadMark;

void Append(char* to, std::size_t& length, const char* bytes, std::size_t count) {
  std::memcpy(to + length, bytes, count);
  length += count;
}

// Waits a moment for another thread named in slot to be done.
void AwaitOther(const std::atomic<const char*>& slot) {
  timespec step{0, 1000000};
  for (int waited = 0; waited < kFrameWaitMs; ++waited) {
    const char* other = slot.load();
    if (other == nullptr || other == &tThreadMark) return;
    nanosleep(&step, nullptr);
  }
}

}  // namespace

// A terminal that does not take the restore's bytes in waitMs has its queued
// output discarded, the rest of a frame it has not read among it, so that
// the restore is the last thing it reads when it reads again; CAN first ends
// any sequence cut off there. Modes are set at once (not after the output
// drains, which a stalled terminal never does), and keys typed but not read
// are dropped: they were typed to this program, not to the shell.
bool RestoreTerminal(int waitMs) {
  TerminalRecord& state = gTerminal;
  if (!state.hasModes.load()) return false;
  Busy restoring(state.restorer);  // a handler that comes meanwhile waits a moment, then finishes it
  int fd = state.fd.load();
  pid_t group = tcgetpgrp(fd);
  if (group >= 0 && group != getpgrp()) return false;
  char bytes[1 + sizeof state.keypadOff + sizeof kShowCursor + 2];
  std::size_t length = 0;
  Append(bytes, length, &kCancel, 1);
  Append(bytes, length, state.keypadOff, state.keypadOffLength.load());
  Append(bytes, length, kShowCursor, sizeof kShowCursor - 1);
  if (!state.atLineStart.load()) Append(bytes, length, "\r\n", 2);
  if (!WriteWithin(fd, bytes + 1, length - 1, waitMs)) {
    tcflush(fd, TCOFLUSH);
    WriteWithin(fd, bytes, length, 0);
  }
  state.atLineStart.store(true);
  tcflush(fd, TCIFLUSH);
  tcsetattr(fd, TCSANOW, &state.modes);
  return true;
}

// A frame another thread is writing gets a moment to finish, so that no
// sequence is left cut in half, and so does a change to raw mode, so that
// it is undone, and a restore under way; one that has not finished by then
// (the terminal's life still says its modes may be raw) is done here.
void RestoreBeforeEnd() {
  TerminalRecord& state = gTerminal;
  int notBegun = 0;
  if (!state.endRestore.compare_exchange_strong(notBegun, 1)) {
    timespec step{0, 1000000};
    for (int waited = 0; waited < 5 * kFrameWaitMs && state.endRestore.load() != 2; ++waited) {
      nanosleep(&step, nullptr);
    }
    return;
  }
  state.ending.store(true);
  AwaitOther(state.writer);
  AwaitOther(state.rawTaker);
  AwaitOther(state.restorer);
  if (MayBeRaw(state.life.load())) RestoreTerminal(0);
  state.endRestore.store(2);
}

Busy::Busy(std::atomic<const char*>& slot) : slot_(slot) {
  slot_.store(&tThreadMark);
  if (gTerminal.ending.load()) slot_.store(nullptr);
}

Handover::Handover(std::mutex& output) : lock_(output, std::defer_lock) {
  ++gTerminal.handovers;
  lock_.lock();
}

Handover::~Handover() {
  lock_.unlock();
  --gTerminal.handovers;
}

bool KeepDrawing() { return gTerminal.life.load() == Life::Ours && MayDraw() && !gTerminal.ending.load(); }

}  // namespace zavelo::platform
