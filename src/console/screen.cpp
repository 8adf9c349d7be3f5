#include "console/screen.h"

namespace zavelo::console {

using platform::TextScreen;

Screen::Screen(platform::Platform& platform, ConsoleHooks& hooks)
    : platform_(platform),
      hooks_(hooks),
      cells_(platform.Screen()),
      stdoutRedirected_(!platform.StdoutIsConsole()) {}

void Screen::ClearScreen() {
  cells_.Blank();
  cells_.SetCursor(1, 1);
}

void Screen::WriteLine(std::string_view text) {
  if (stdoutRedirected_) {
    platform_.WriteStdout(text);
    platform_.WriteStdout("\r\n");
    return;
  }
  Write(text);
  EndLine();
}

void Screen::Write(std::string_view text) {
  for (char c : text) PutChar(c);
}

// A character that finds its row full first ends the line, so a row filled
// to its last column is not followed by an empty one.
void Screen::PutChar(char c) {
  EchoEntry();
  if (cells_.cursorColumn() > TextScreen::kColumns) EndLine();
  Place(c);
  if (printerEcho_) Echo(std::string_view(&c, 1));
}

void Screen::Place(char c) {
  cells_.Put(cells_.cursorRow(), cells_.cursorColumn(), c);
  cells_.SetCursor(cells_.cursorRow(), cells_.cursorColumn() + 1);
}

void Screen::EndLine() {
  EchoEntry();
  NextRow();
  if (printerEcho_) Echo("\r\n");
}

void Screen::NextRow() {
  int row = cells_.cursorRow();
  if (row >= kLastScrollingRow) {
    cells_.ScrollUp(1, kLastScrollingRow);
    row = kLastScrollingRow;
  } else {
    ++row;
  }
  cells_.SetCursor(row, 1);
}

void Screen::BeginEntry(const std::string& line, int column) {
  EchoEntry();
  entry_ = &line;
  entryColumn_ = column;
}

void Screen::PutEntryChar(char c) {
  if (cells_.cursorColumn() > TextScreen::kColumns) NextRow();
  Place(c);
}

// The finished line, broken where it wrapped on the screen.
void Screen::EchoEntry() {
  if (entry_ == nullptr) return;
  const std::string& line = *entry_;
  entry_ = nullptr;
  if (!printerEcho_) return;
  int column = entryColumn_;
  for (char c : line) {
    if (column > TextScreen::kColumns) {
      Echo("\r\n");
      column = 1;
    }
    Echo(std::string_view(&c, 1));
    ++column;
  }
}

Position Screen::cursor() const {
  return {cells_.cursorRow(), cells_.cursorColumn()};
}

void Screen::SetCursor(Position position) {
  cells_.SetCursor(position.row, position.column);
}

void Screen::ShowCursor(bool visible) { cells_.SetCursorVisible(visible); }

void Screen::Beep() { platform_.Beep(); }

void Screen::SetPrinterEcho(bool on) {
  if (on == printerEcho_) return;
  if (!on) {
    EchoEntry();
    EndPrintJob();
  }
  printerEcho_ = on;
  if (on && !printerOpened_) {
    platform_.OpenPrinter();
    printerOpened_ = true;
  }
}

void Screen::SetPrintSubject(std::string_view subject) {
  shownSubject_ = subject;
  if (jobOpen_ && jobSubject_.empty()) jobSubject_ = subject;
}

// Echo goes out a line at a time, and whatever is left before the program waits.
void Screen::Echo(std::string_view bytes) {
  printerPending_ += bytes;
  echoLineOpen_ = bytes != "\r\n";
  if (!echoLineOpen_) FlushPrinter();
}

void Screen::FlushPrinter() {
  if (printerPending_.empty()) return;
  if (!jobOpen_) {
    jobOpen_ = true;
    jobSubject_ = shownSubject_;
    Check(platform_.StartPrintJob());
  }
  platform::PrinterResult result = platform_.WritePrinter(printerPending_);
  printerPending_.clear();
  Check(result);
}

// A job ends its last line, wherever echo left the screen's line.
void Screen::EndPrintJob() {
  if (echoLineOpen_) Echo("\r\n");
  FlushPrinter();
  if (!jobOpen_) return;
  jobOpen_ = false;
  Check(platform_.EndPrintJob(jobSubject_));
}

// A printer that fails ends echo and its job; the report follows. A break
// that ended a wait on the printer has dropped the job, and is the stop.
void Screen::Check(platform::PrinterResult result) {
  if (result.fault == platform::PrinterFault::None) return;
  printerPending_.clear();
  printerEcho_ = false;
  jobOpen_ = false;
  echoLineOpen_ = false;
  if (result.fault == platform::PrinterFault::Interrupted) hooks_.BreakStop();
  hooks_.PrinterFailed(result);
}

}  // namespace zavelo::console
