// Printer echo: what is written to the screen, also sent to the printer, in
// print jobs. The first line echoed after echo is switched on starts a job,
// and switching echo off ends it, printed, with its last line ended. The
// screen writer feeds it the characters and line ends as they finally stand
// on the screen; they go out a line at a time, and whatever is left of a
// line before the program waits.
#pragma once

#include <string>
#include <string_view>

#include "console/hooks.h"
#include "platform/platform.h"

namespace zavelo::console {

class PrinterEcho {
 public:
  PrinterEcho(platform::Platform& platform, ConsoleHooks& hooks);

  bool on() const { return on_; }
  // Switching echo off ends the print job, if a line started one. The
  // printer is opened when echo is first switched on.
  void Switch(bool on);

  // Text and line ends as the screen shows them; nothing while echo is off.
  void Put(std::string_view text);
  void EndLine();
  // Sends what is held back to the printer.
  void Flush();

  // What the screen shows, to name print jobs by: a recipe's title, or empty
  // for nothing in particular. A job is named after the subject shown when
  // it starts, or else after the first one shown while it is open.
  void SetSubject(std::string_view subject);

 private:
  void EndJob();
  void Check(platform::PrinterResult result);

  platform::Platform& platform_;
  ConsoleHooks& hooks_;
  bool on_ = false;
  bool printerOpened_ = false;
  bool jobOpen_ = false;
  // The last byte echoed is not a line's end.
  bool lineOpen_ = false;
  std::string pending_;
  std::string shownSubject_;
  std::string jobSubject_;
};

}  // namespace zavelo::console
