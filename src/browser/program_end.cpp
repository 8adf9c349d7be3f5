#include <string>

#include "browser/lifecycle.h"

namespace zavelo::browser {

using platform::PrinterFault;

namespace {

constexpr std::string_view kBreak = "*Break*";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kInputPastEnd = "Input past end of file";
constexpr std::string_view kProgramName = "ZAVELO";
constexpr int kLetGoOfKeysMs = 200;

// The address in an error report names the failing step: the first group is
// the operation, the second the system's error number (0000 when it has none,
// as at the true end of input; a read that fails is reported with its own).
constexpr int kStepReadInput = 0x0001;
constexpr int kStepWritePrinter = 0x0002;

std::string_view PrinterMessage(PrinterFault fault) {
  switch (fault) {
    case PrinterFault::Timeout: return "Device timeout";
    case PrinterFault::OutOfPaper: return "Out of paper";
    case PrinterFault::Fault: return "Device fault";
    case PrinterFault::Unavailable: return "Device unavailable";
    case PrinterFault::PermissionDenied: return "Permission denied";
    case PrinterFault::None:
    case PrinterFault::Other:
    case PrinterFault::Interrupted: break;
  }
  return "Device I/O error";
}

std::string Hex4(int value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

}  // namespace

// A break that cuts the job a stop is printing drops the job: the stop goes
// on as it was, with its message and status.
void Lifecycle::BreakStop() {
  if (stopping_) EndProgram(true, stopStatus_);
  platform_.DropTypedAhead();
  console_.Write(kBreak);
  platform_.AlsoToStderr(kBreak);
  EndProgram(true);
}

void Lifecycle::InputPastEnd(int error) { ReportError(kInputPastEnd, kStepReadInput, error); }

void Lifecycle::PrinterFailed(platform::PrinterResult result) {
  ReportError(PrinterMessage(result.fault), kStepWritePrinter, result.error);
}

void Lifecycle::ReportError(std::string_view message, int step, int error) {
  std::string report = std::string(message) + " in " + std::string(kProgramName) +
                       " at " + Hex4(step) + ":" + Hex4(error);
  console_.StartLine();
  console_.Write(report);
  console_.EndLine();
  platform_.AlsoToStderr(report);
  EndProgram(true, kExitFailure);
}

// The screen stays as it is. After a stop at a terminal the user gets a
// moment to let go of the keys, then one more key ends it: the pause key
// there does not pause, and neither it nor the break key is that key. The
// cursor shows while the program waits for it, as at every wait for a key,
// whatever the stop left it as.
void Lifecycle::EndProgram(bool afterStop, int status) {
  stopping_ = afterStop;
  stopStatus_ = status;
  console_.SetPrinterEcho(false);
  if (afterStop && platform_.StdinIsConsole() && platform_.StdoutIsConsole()) {
    watcher_.StopPausing();
    console_.EndLine();
    console_.Write(kHitAnyKey);
    console_.ShowCursor(true);
    platform_.Sleep(kLetGoOfKeysMs);
    platform_.DropTypedAhead();
    WaitForAnyKey();
    console_.EndLine();
  }
  platform_.EndProcess(status);
}

// The watcher takes the break and pause keys, so they do not count.
void Lifecycle::WaitForAnyKey() {
  while (!platform_.TakeKey()) platform_.WaitForInput();
}

}  // namespace zavelo::browser
