// Hooks for testing the console on its own: no breaks, and a stop shows up
// as an exception naming it.
#pragma once

#include <string>

#include "console/hooks.h"

namespace zavelo::console {

struct Stopped {
  std::string why;
};

class NoHooks final : public ConsoleHooks {
 public:
  void CheckBreak() override {}
  void BreakStop() override { throw Stopped{"break"}; }
  void InputPastEnd(int) override { throw Stopped{"end of input"}; }
  void PrinterFailed(platform::PrinterResult) override { throw Stopped{"printer"}; }
};

}  // namespace zavelo::console
