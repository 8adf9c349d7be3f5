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
  if (cells_.cursorColumn() > TextScreen::kColumns) EndLine();
  cells_.Put(cells_.cursorRow(), cells_.cursorColumn(), c);
  cells_.SetCursor(cells_.cursorRow(), cells_.cursorColumn() + 1);
  if (printerEcho_) Echo(std::string_view(&c, 1));
}

void Screen::EndLine() {
  int row = cells_.cursorRow();
  if (row >= kLastScrollingRow) {
    cells_.ScrollUp(1, kLastScrollingRow);
    ++scrolls_;
    row = kLastScrollingRow;
  } else {
    ++row;
  }
  cells_.SetCursor(row, 1);
  if (printerEcho_) Echo("\r\n");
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
  if (!on) FlushPrinter();
  printerEcho_ = on;
  if (on && !printerOpened_) {
    platform_.OpenPrinter();
    printerOpened_ = true;
  }
}

// Echo goes out a line at a time, and whatever is left before the program waits.
void Screen::Echo(std::string_view bytes) {
  printerPending_ += bytes;
  if (bytes == "\r\n") FlushPrinter();
}

void Screen::FlushPrinter() {
  if (printerPending_.empty()) return;
  platform::PrinterResult result = platform_.WritePrinter(printerPending_);
  printerPending_.clear();
  if (result.fault != platform::PrinterFault::None) {
    printerEcho_ = false;
    hooks_.PrinterFailed(result);
  }
}

}  // namespace zavelo::console
