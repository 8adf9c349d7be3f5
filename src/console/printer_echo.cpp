#include "console/printer_echo.h"

namespace zavelo::console {

PrinterEcho::PrinterEcho(platform::Platform& platform, ConsoleHooks& hooks)
    : platform_(platform), hooks_(hooks) {}

void PrinterEcho::Switch(bool on) {
  if (on == on_) return;
  if (!on) EndJob();
  on_ = on;
  if (on && !printerOpened_) {
    platform_.OpenPrinter();
    printerOpened_ = true;
  }
}

void PrinterEcho::Put(std::string_view text) {
  if (!on_ || text.empty()) return;
  pending_ += text;
  lineOpen_ = true;
}

// A line goes out as soon as it ends.
void PrinterEcho::EndLine() {
  if (!on_) return;
  pending_ += "\r\n";
  lineOpen_ = false;
  Flush();
}

void PrinterEcho::Flush() {
  if (pending_.empty()) return;
  if (!jobOpen_) {
    jobOpen_ = true;
    jobSubject_ = shownSubject_;
    Check(platform_.StartPrintJob());
  }
  platform::PrinterResult result = platform_.WritePrinter(pending_);
  pending_.clear();
  Check(result);
}

void PrinterEcho::SetSubject(std::string_view subject) {
  shownSubject_ = subject;
  if (jobOpen_ && jobSubject_.empty()) jobSubject_ = subject;
}

// A job ends its last line, wherever echo left the screen's line.
void PrinterEcho::EndJob() {
  if (lineOpen_) EndLine();
  Flush();
  if (!jobOpen_) return;
  jobOpen_ = false;
  Check(platform_.EndPrintJob(jobSubject_));
}

// A printer that fails ends echo and its job; the report follows. A break
// that ended a wait on the printer has dropped the job, and is the stop.
void PrinterEcho::Check(platform::PrinterResult result) {
  if (result.fault == platform::PrinterFault::None) return;
  pending_.clear();
  on_ = false;
  jobOpen_ = false;
  lineOpen_ = false;
  if (result.fault == platform::PrinterFault::Interrupted) hooks_.BreakStop();
  hooks_.PrinterFailed(result);
}

}  // namespace zavelo::console
