// Screen output: clearing, writing lines and text at the cursor, with the wrap
// and scroll rules of an 80x25 text screen, printer echo, and lines sent to
// standard output instead when it is redirected.
//
// Printer echo goes out in print jobs: the first line echoed after echo is
// switched on starts one, and switching echo off ends it, printed, with its
// last line ended. A printer cannot take a character back, so a line being
// edited is echoed only once it is finished, as it then stands on the screen.
#pragma once

#include <string>
#include <string_view>

#include "console/hooks.h"
#include "platform/platform.h"

namespace zavelo::console {

struct Position {
  int row;
  int column;
};

class Screen {
 public:
  // Rows 1 to 24 scroll; row 25 never does.
  static constexpr int kLastScrollingRow = 24;

  Screen(platform::Platform& platform, ConsoleHooks& hooks);

  void ClearScreen();
  // A whole line: on the display, or on standard output when that is redirected.
  void WriteLine(std::string_view text);
  // Text at the cursor, always on the display: prompts, echo, messages.
  void Write(std::string_view text);
  void PutChar(char c);
  void EndLine();

  // Line entry: the editor's echo goes on the screen only, and the line it
  // edits (from column on the row where entry began) goes to the printer
  // when anything else is written after it, or echo is switched off.
  void BeginEntry(const std::string& line, int column);
  void PutEntryChar(char c);
  // The editor is gone: its line is no longer echoed.
  void DropEntry() { entry_ = nullptr; }

  Position cursor() const;
  void SetCursor(Position position);
  void ShowCursor(bool visible);
  // Lines scrolled away since the start; line entry follows its echo with it.
  int scrolls() const { return static_cast<int>(cells_.scrolls()); }

  void Beep();

  bool printerEcho() const { return printerEcho_; }
  // Switching echo off ends the print job, if a line started one.
  void SetPrinterEcho(bool on);
  // Sends echoed characters still held back to the printer.
  void FlushPrinter();
  // What the screen shows, to name print jobs by: a recipe's title, or empty
  // for nothing in particular. A job is named after the subject shown when
  // it starts, or else after the first one shown while it is open.
  void SetPrintSubject(std::string_view subject);

 private:
  void Place(char c);
  void NextRow();
  void EchoEntry();
  void Echo(std::string_view bytes);
  void EndPrintJob();
  void Check(platform::PrinterResult result);

  platform::Platform& platform_;
  ConsoleHooks& hooks_;
  platform::TextScreen& cells_;
  const bool stdoutRedirected_;
  bool printerEcho_ = false;
  bool printerOpened_ = false;
  bool jobOpen_ = false;
  // The last echoed byte is not a line's end.
  bool echoLineOpen_ = false;
  std::string printerPending_;
  const std::string* entry_ = nullptr;
  int entryColumn_ = 1;
  std::string shownSubject_;
  std::string jobSubject_;
};

}  // namespace zavelo::console
