// The program's lifecycle: its start, the break check that runs between the
// steps of every screen, and the ways it ends.
#pragma once

#include <string_view>

#include "browser/key_requests.h"
#include "browser/keyboard_watcher.h"
#include "console/console.h"
#include "console/hooks.h"
#include "platform/platform.h"

namespace zavelo::browser {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

class Lifecycle final : public console::ConsoleHooks {
 public:
  // The console is only used once the program runs.
  Lifecycle(platform::Platform& platform, console::Console& console);

  // Refuses a system too old, then installs the keyboard watcher.
  void Start();

  // Takes the keyboard's requests: printer echo on or off, pause or resume,
  // break. While paused it waits here; a break ends in BreakStop. With
  // nothing pending it costs a few loads and no call.
  void CheckBreak() override {
    if (requests_.AnyPending()) TakeRequests();
  }
  [[noreturn]] void BreakStop() override;
  [[noreturn]] void InputPastEnd(int error) override;
  [[noreturn]] void PrinterFailed(platform::PrinterResult result) override;
  // afterStop: after "*Break*" or an error report, which may wait for a key.
  [[noreturn]] void EndProgram(bool afterStop, int status = kExitSuccess);

 private:
  void TakeRequests();
  [[noreturn]] void ReportError(std::string_view message, int step, int error);
  void WaitForAnyKey();

  platform::Platform& platform_;
  console::Console& console_;
  KeyRequests requests_;
  KeyboardWatcher watcher_{requests_};
  bool breakPending_ = false;
  // A stop ("*Break*" or an error report) is ending the program, with this status.
  bool stopping_ = false;
  int stopStatus_ = kExitSuccess;
};

}  // namespace zavelo::browser
