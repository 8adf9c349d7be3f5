#include "browser/keyboard_watcher.h"

namespace zavelo::browser {

using platform::KeyCode;

namespace {

// What one key does, given whether the keys before it left the program
// paused. The break key stops the program, or only resumes it while paused.
// The pause key pauses; pressed again while paused it is ignored. Any other
// key ends a pause and is swallowed. The printer key passes on to line entry.
// Once pausing has stopped, the break and pause keys are taken and do
// nothing, whatever the keys before them, and every other key passes on.
struct Decision {
  bool pausedAfter = false;
  bool togglePause = false;
  bool requestBreak = false;
  bool togglePrinter = false;
  bool consumed = false;
};

Decision Decide(platform::Key key, bool paused, bool pausing) {
  if (!pausing) {
    return {.consumed = key.code == KeyCode::Break || key.code == KeyCode::Pause};
  }
  if (paused) {
    bool stays = key.code == KeyCode::Pause;
    return {.pausedAfter = stays, .togglePause = !stays, .consumed = true};
  }
  switch (key.code) {
    case KeyCode::Break: return {.requestBreak = true, .consumed = true};
    case KeyCode::Pause: return {.pausedAfter = true, .togglePause = true, .consumed = true};
    case KeyCode::PrintEcho: return {.togglePrinter = true};
    default: return {};
  }
}

}  // namespace

// Keys may come from two threads at once (the terminal's reader and a
// signal): the pause state changes by compare and swap, so every key is
// judged on a state that no other key has changed meanwhile.
bool KeyboardWatcher::OnKey(platform::Key key) {
  bool pausing = pausing_.load();
  bool paused = paused_.load();
  Decision decision = Decide(key, paused, pausing);
  while (!paused_.compare_exchange_weak(paused, decision.pausedAfter)) {
    decision = Decide(key, paused, pausing);
  }
  if (decision.togglePause) requests_.TogglePause();
  if (decision.requestBreak) requests_.breakRequested.store(true);
  if (decision.togglePrinter) requests_.TogglePrinter();
  return decision.consumed;
}

}  // namespace zavelo::browser
