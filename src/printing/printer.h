// Where printer echo goes: a printer device, or a print queue of the
// system's print service. Which one is chosen when the program is built
// (choice.h); the Linux platform makes it, and is what its waits heed.
#pragma once

#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace zavelo::printing {

using platform::PrinterFault;
using platform::PrinterResult;

class Printer {
 public:
  virtual ~Printer() = default;

  virtual void Open() = 0;
  virtual PrinterResult StartJob() = 0;
  virtual PrinterResult Write(std::string_view bytes) = 0;
  // subject: what the job shows (a recipe's title), or empty.
  virtual PrinterResult EndJob(std::string_view subject) = 0;
};

// What a printer that has to wait for an answer (a print service) needs from
// the program: the screen shown before the wait, a descriptor that becomes
// readable when something arrives for the program, and whether that was a
// break, which ends the wait.
class PrintWait {
 public:
  // Shows the screen and lets the keyboard be read; the descriptor to wait on.
  virtual int BeginPrintWait() = 0;
  // The descriptor was readable: true if the user has asked for a break.
  virtual bool BreakDuringPrintWait() = 0;

 protected:
  ~PrintWait() = default;
};

// The printer this program was built for (choice.cpp, built with each program).
std::unique_ptr<Printer> MakePrinter(PrintWait& wait);

}  // namespace zavelo::printing
