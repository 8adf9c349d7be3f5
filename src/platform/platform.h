// The services the console and the browser take from the machine: the text
// screen and its terminal, the keyboard, standard input and output, the
// printer and the process itself. LinuxPlatform is the real one;
// ScriptedPlatform plays a user for the tests.
#pragma once

#include <optional>
#include <string_view>

#include "platform/key.h"
#include "platform/text_screen.h"

namespace zavelo::platform {

// The program's hook on the keyboard. It sees each key as it arrives, before
// line entry can read it, also while the program is drawing. It returns true
// when it consumes the key. It may run on another thread: it must not block.
class KeyWatcher {
 public:
  virtual bool OnKey(Key key) = 0;
  // Whether the keys seen ask for a break the program has not taken yet.
  // Asked by waits that line entry does not run in (on the print service),
  // which a break ends too.
  virtual bool BreakRequested() = 0;
  // Whether the keys seen so far leave the program paused: it answers no key
  // until the pause ends, so a suspend key then does not wait for them.
  virtual bool Paused() { return false; }

 protected:
  ~KeyWatcher() = default;
};

struct SystemVersion {
  int major;
  int minor;
};

// The system version whose services the program needs.
inline constexpr SystemVersion kServicesNeeded{2, 10};

enum class PrinterFault {
  None,
  Timeout,
  OutOfPaper,
  Fault,
  Unavailable,
  PermissionDenied,
  Other,
  // Not a fault: a break ended the wait for the printer, and the job with it.
  Interrupted,
};

struct PrinterResult {
  PrinterFault fault = PrinterFault::None;
  // The cause as a number, 0 when none: for a device the system's error
  // number; for a print queue the print system's status code.
  int error = 0;
};

// The process ends by exception: EndProcess, once everything is put back,
// throws ProcessEnd, and browser::RunProgram alone catches it and returns the
// status, which main returns. Every stop (a break, Ctrl+C, an error report)
// and the normal end leave the program this way, from however deep they
// start. So nothing on the way may catch it: a catch (...) that does not
// rethrow would swallow a break and let the program go on after its end.
// ProcessEnd is not a std::exception, so catching those does not take it.
struct ProcessEnd {
  int status;
};

class Platform {
 public:
  // The operating system: the version of the system services the platform
  // has found, which the program compares with the one it needs.
  virtual SystemVersion Version() = 0;
  virtual bool StdinIsConsole() = 0;
  virtual bool StdoutIsConsole() = 0;
  // Sends what is pending, gives the terminal back as it was found, and ends
  // the process with the status (1 instead if the last output failed), by
  // throwing ProcessEnd.
  [[noreturn]] void EndProcess(int status) { throw ProcessEnd{Close(status)}; }

  // The screen (text_screen.h). The display is drawn from it whenever the
  // program waits.
  virtual TextScreen& Screen() = 0;

  // Output besides the screen.
  virtual void WriteStdout(std::string_view text) = 0;
  virtual void Beep() = 0;
  // A line for standard error, written only when it is not the display's
  // terminal (there the screen already shows it).
  virtual void AlsoToStderr(std::string_view line) = 0;

  // The printer echo goes to. It is opened when echo is first switched on;
  // each time echo is on, the first line echoed starts a print job, and the
  // end of echo ends the job, printed, named after its subject (a recipe's
  // title, or empty). A call that waits on the printer shows the screen
  // first; a break during the wait drops the job and gives Interrupted.
  virtual void OpenPrinter() = 0;
  virtual PrinterResult StartPrintJob() = 0;
  virtual PrinterResult WritePrinter(std::string_view bytes) = 0;
  virtual PrinterResult EndPrintJob(std::string_view subject) = 0;

  // The keyboard.
  virtual void InstallWatcher(KeyWatcher& watcher) = 0;
  // The next key for line entry, if one has arrived.
  virtual std::optional<Key> TakeKey() = 0;
  // Shows the screen, then blocks until something arrives from the keyboard
  // or standard input; uses no CPU while it waits.
  virtual void WaitForInput() = 0;
  virtual void DropTypedAhead() = 0;
  // Shows the screen, then pauses.
  virtual void Sleep(int milliseconds) = 0;
  // While held, the display is not drawn: what the program writes, and a
  // resize, are shown once it is let go. Holding shows the screen first.
  virtual void HoldDrawing(bool hold) = 0;

 protected:
  ~Platform() = default;

  // Everything EndProcess does before the end; returns the status to end with.
  virtual int Close(int status) = 0;
};

}  // namespace zavelo::platform
