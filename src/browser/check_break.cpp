#include "browser/lifecycle.h"

namespace zavelo::browser {

void Lifecycle::TakeRequests() {
  for (;;) {
    if (requests_.printerToggle.exchange(false)) {
      console::Screen& screen = console_.screen();
      screen.SetPrinterEcho(!screen.printerEcho());
    } else if (requests_.pauseOrResume.exchange(false)) {
      requests_.paused.store(!requests_.paused.load());
    } else if (requests_.breakRequested.exchange(false)) {
      breakPending_ = true;
      requests_.paused.store(false);
      break;
    } else if (requests_.paused.load()) {
      platform_.WaitForInput();
    } else {
      break;
    }
  }
  if (breakPending_) {
    breakPending_ = false;
    BreakStop();
  }
}

}  // namespace zavelo::browser
