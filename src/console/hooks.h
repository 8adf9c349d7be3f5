// What the console needs from the program around it: the break check that runs
// while line entry waits, and the stops that line entry and printer echo lead to.
#pragma once

#include "platform/platform.h"

namespace zavelo::console {

class ConsoleHooks {
 public:
  virtual void CheckBreak() = 0;
  [[noreturn]] virtual void BreakStop() = 0;
  // error: the system's error number when input could not be read, else 0.
  [[noreturn]] virtual void InputPastEnd(int error) = 0;
  [[noreturn]] virtual void PrinterFailed(platform::PrinterResult result) = 0;

 protected:
  ~ConsoleHooks() = default;
};

}  // namespace zavelo::console
