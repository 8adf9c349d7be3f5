// The console the browser draws and reads with: screen output, messages at
// the cursor, the two kinds of line entry (the menu's prompted reply and the
// pages' raw line), and printer echo. It is all the browser reaches of the
// screen: the screen writer and printer echo are its own.
#pragma once

#include <string>
#include <string_view>

#include "console/hooks.h"
#include "console/printer_echo.h"
#include "console/screen_writer.h"
#include "platform/platform.h"

namespace zavelo::console {

class Console {
 public:
  Console(platform::Platform& platform, ConsoleHooks& hooks);

  void ClearScreen() { writer_.ClearScreen(); }
  void WriteLine(std::string_view text) { writer_.WriteLine(text); }

  // Messages, always on the display: text at the cursor, the end of a line,
  // and a move to the start of the next line unless the cursor is at the
  // start of one already.
  void Write(std::string_view text) { writer_.Write(text); }
  void EndLine() { writer_.EndLine(); }
  void StartLine();
  void ShowCursor(bool visible) { writer_.ShowCursor(visible); }

  // Writes the prompt and "? ", and takes one field from the typed line into
  // reply; a line it cannot take is refused with "Redo from start" and asked
  // again. reply changes only when a line is taken.
  void AskReply(std::string_view prompt, std::string& reply);
  // Writes the prompt and takes the whole typed line into reply.
  void ReadLine(std::string_view prompt, std::string& reply);

  bool printerEcho() const { return echo_.on(); }
  // Switched off, echo first prints the line being edited as it stands;
  // switched on again at the same prompt, it prints the line whole once it
  // is finished.
  void SetPrinterEcho(bool on);
  // What the screen shows, to name print jobs by (PrinterEcho::SetSubject).
  void SetPrintSubject(std::string_view subject) { echo_.SetSubject(subject); }

 private:
  std::string EditLine();
  platform::Key NextKey();

  platform::Platform& platform_;
  ConsoleHooks& hooks_;
  PrinterEcho echo_;
  ScreenWriter writer_;
};

}  // namespace zavelo::console
