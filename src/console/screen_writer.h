// The screen writer: clearing, writing lines and text at the cursor, with the
// wrap and scroll rules of an 80x25 text screen, and lines sent to standard
// output instead when it is redirected. What it writes it also feeds to
// printer echo, each line as it finally stands: a printer cannot take a
// character back, so a line being edited is fed only once it is finished.
#pragma once

#include <string>
#include <string_view>

#include "console/printer_echo.h"
#include "platform/platform.h"

namespace zavelo::console {

struct Position {
  int row;
  int column;
};

class ScreenWriter {
 public:
  // Rows 1 to 24 scroll; row 25 never does.
  static constexpr int kLastScrollingRow = 24;

  ScreenWriter(platform::Platform& platform, PrinterEcho& echo);

  void ClearScreen();
  // A whole line: on the display, or on standard output when that is redirected.
  void WriteLine(std::string_view text);
  // Text at the cursor, always on the display: prompts, echo, messages.
  void Write(std::string_view text);
  void PutChar(char c);
  void EndLine();

  // Line entry: the editor's echo goes on the screen only, and the line it
  // edits (from column on the row where entry began) goes to printer echo
  // when anything else is written after it, or FinishEntry is called.
  void BeginEntry(const std::string& line, int column);
  void PutEntryChar(char c);
  // Feeds the line being edited to printer echo as it stands, broken where
  // it wraps on the screen, and follows it no more.
  void FinishEntry();
  // Feeds the line being edited to printer echo as it stands, and goes on
  // following it: echo switched off and on again at one prompt prints the
  // line as it stood the first time, and the whole line once it is finished.
  void FeedEntry();
  // The editor is gone: its line is no longer followed.
  void DropEntry() { entry_ = nullptr; }

  Position cursor() const;
  void SetCursor(Position position);
  void ShowCursor(bool visible);
  // Lines scrolled away since the start; line entry follows its echo with it.
  int scrolls() const { return static_cast<int>(cells_.scrolls()); }

  void Beep();

 private:
  void Place(char c);
  void NextRow();

  platform::Platform& platform_;
  PrinterEcho& echo_;
  platform::TextScreen& cells_;
  const bool stdoutRedirected_;
  const std::string* entry_ = nullptr;
  int entryColumn_ = 1;
};

}  // namespace zavelo::console
