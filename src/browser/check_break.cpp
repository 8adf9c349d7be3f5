#include "browser/lifecycle.h"

namespace zavelo::browser {

// A pause holds the program here: it begins and ends within one call, so the
// pause state is this call's own. Each switch request holds the parity of
// its presses: an odd count switches once, an even count not at all. While
// paused nothing is drawn, a resize included.
void Lifecycle::TakeRequests() {
  bool paused = false;
  for (;;) {
    if (requests_.printerToggle.exchange(0) != 0) {
      console_.SetPrinterEcho(!console_.printerEcho());
    } else if (requests_.pauseOrResume.exchange(0) != 0) {
      paused = !paused;
      platform_.HoldDrawing(paused);
    } else if (requests_.breakRequested.exchange(false)) {
      breakPending_ = true;
      break;
    } else if (paused) {
      platform_.WaitForInput();
    } else {
      break;
    }
  }
  if (paused) platform_.HoldDrawing(false);
  if (breakPending_) {
    breakPending_ = false;
    BreakStop();
  }
}

}  // namespace zavelo::browser
