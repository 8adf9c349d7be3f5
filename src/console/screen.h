// Screen output: clearing, writing lines and text at the cursor, with the wrap
// and scroll rules of an 80x25 text screen, printer echo, and lines sent to
// standard output instead when it is redirected.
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

  Position cursor() const;
  void SetCursor(Position position);
  void ShowCursor(bool visible);
  // Lines scrolled away since the start; line entry follows its echo with it.
  int scrolls() const { return scrolls_; }

  void Beep();

  bool printerEcho() const { return printerEcho_; }
  void SetPrinterEcho(bool on);
  // Sends echoed characters still held back to the printer.
  void FlushPrinter();

 private:
  void Echo(std::string_view bytes);

  platform::Platform& platform_;
  ConsoleHooks& hooks_;
  platform::TextScreen& cells_;
  const bool stdoutRedirected_;
  int scrolls_ = 0;
  bool printerEcho_ = false;
  bool printerOpened_ = false;
  std::string printerPending_;
};

}  // namespace zavelo::console
