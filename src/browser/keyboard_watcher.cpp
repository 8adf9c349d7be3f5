#include "browser/keyboard_watcher.h"

namespace zavelo::browser {

using platform::KeyCode;

// The break key stops the program, or only resumes it while paused. The pause
// key pauses; pressed again while paused it is ignored. Any other key ends a
// pause and is swallowed. The printer key passes on to line entry.
bool KeyboardWatcher::OnKey(platform::Key key) {
  bool paused = requests_.paused.load();
  switch (key.code) {
    case KeyCode::Break:
      (paused ? requests_.pauseOrResume : requests_.breakRequested).store(true);
      return true;
    case KeyCode::Pause:
      if (!paused) requests_.pauseOrResume.store(true);
      return true;
    default:
      break;
  }
  if (paused) {
    requests_.pauseOrResume.store(true);
    return true;
  }
  if (key.code == KeyCode::PrintEcho) requests_.printerToggle.store(true);
  return false;
}

}  // namespace zavelo::browser
