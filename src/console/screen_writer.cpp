#include "console/screen_writer.h"

namespace zavelo::console {

using platform::TextScreen;

ScreenWriter::ScreenWriter(platform::Platform& platform, PrinterEcho& echo)
    : platform_(platform),
      echo_(echo),
      cells_(platform.Screen()),
      stdoutRedirected_(!platform.StdoutIsConsole()) {}

void ScreenWriter::ClearScreen() {
  cells_.Blank();
  cells_.SetCursor(1, 1);
}

// Echo prints the program's lines wherever they go: a line sent to
// redirected output is printed as the display would have shown it.
void ScreenWriter::WriteLine(std::string_view text) {
  if (stdoutRedirected_) {
    FinishEntry();
    platform_.WriteStdout(text);
    platform_.WriteStdout("\r\n");
    echo_.Put(text);
    echo_.EndLine();
    return;
  }
  Write(text);
  EndLine();
}

void ScreenWriter::Write(std::string_view text) {
  for (char c : text) PutChar(c);
}

// A character that finds its row full first ends the line, so a row filled
// to its last column is not followed by an empty one.
void ScreenWriter::PutChar(char c) {
  FinishEntry();
  if (cells_.cursorColumn() > TextScreen::kColumns) EndLine();
  Place(c);
  echo_.Put(std::string_view(&c, 1));
}

void ScreenWriter::Place(char c) {
  cells_.Put(cells_.cursorRow(), cells_.cursorColumn(), c);
  // After column 80 the cursor rests at 81, and the wrap waits for the next character.
  cells_.SetCursor(cells_.cursorRow(), cells_.cursorColumn() + 1);
}

void ScreenWriter::EndLine() {
  FinishEntry();
  NextRow();
  echo_.EndLine();
}

void ScreenWriter::NextRow() {
  int row = cells_.cursorRow();
  if (row >= kLastScrollingRow) {
    cells_.ScrollUp(1, kLastScrollingRow);
    row = kLastScrollingRow;
  } else {
    ++row;
  }
  cells_.SetCursor(row, 1);
}

void ScreenWriter::BeginEntry(const std::string& line, int column) {
  FinishEntry();
  // Only the address is kept, so the line must outlive the entry or DropEntry be called first.
  entry_ = &line;
  entryColumn_ = column;
}

void ScreenWriter::PutEntryChar(char c) {
  if (cells_.cursorColumn() > TextScreen::kColumns) NextRow();
  Place(c);
}

void ScreenWriter::FinishEntry() {
  if (entry_ == nullptr) return;
  FeedEntry();
  entry_ = nullptr;
}

void ScreenWriter::FeedEntry() {
  if (entry_ == nullptr || !echo_.on()) return;
  const std::string& line = *entry_;
  int column = entryColumn_;
  for (char c : line) {
    if (column > TextScreen::kColumns) {
      echo_.EndLine();
      column = 1;
    }
    echo_.Put(std::string_view(&c, 1));
    ++column;
  }
}

Position ScreenWriter::cursor() const {
  return {cells_.cursorRow(), cells_.cursorColumn()};
}

void ScreenWriter::SetCursor(Position position) {
  cells_.SetCursor(position.row, position.column);
}

void ScreenWriter::ShowCursor(bool visible) { cells_.SetCursorVisible(visible); }

void ScreenWriter::Beep() { platform_.Beep(); }

}  // namespace zavelo::console
