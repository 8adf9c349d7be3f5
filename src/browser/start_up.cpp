#include "browser/lifecycle.h"

namespace zavelo::browser {

namespace {

constexpr platform::SystemVersion kOldestSystem = platform::kServicesNeeded;
constexpr std::string_view kSystemTooOld = "Requires DOS 2.10 or later";

bool Older(platform::SystemVersion version, platform::SystemVersion than) {
  return version.major != than.major ? version.major < than.major
                                     : version.minor < than.minor;
}

}  // namespace

Lifecycle::Lifecycle(platform::Platform& platform, console::Console& console)
    : platform_(platform), console_(console) {}

// Nothing is written before the main menu, unless the system is refused:
// silently below 2.0, with a message up to 2.10.
void Lifecycle::Start() {
  platform::SystemVersion version = platform_.Version();
  if (version.major < 2) platform_.EndProcess(kExitFailure);
  if (Older(version, kOldestSystem)) {
    console_.EndLine();
    console_.Write(kSystemTooOld);
    console_.EndLine();
    platform_.AlsoToStderr(kSystemTooOld);
    platform_.EndProcess(kExitFailure);
  }
  platform_.InstallWatcher(watcher_);
}

}  // namespace zavelo::browser
