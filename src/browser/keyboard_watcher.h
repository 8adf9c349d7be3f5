// The program's keyboard watcher: it turns the break, pause and printer keys
// into requests as they are pressed, and swallows the key that ends a pause.
#pragma once

#include <atomic>

#include "browser/key_requests.h"
#include "platform/platform.h"

namespace zavelo::browser {

class KeyboardWatcher final : public platform::KeyWatcher {
 public:
  explicit KeyboardWatcher(KeyRequests& requests) : requests_(requests) {}

  bool OnKey(platform::Key key) override;
  bool BreakRequested() override { return requests_.breakRequested.load(); }
  bool Paused() override { return paused_.load(); }
  // From now on the pause key does not pause: at the wait for the one key
  // that ends the program, it and the break key are taken and do nothing.
  void StopPausing() { pausing_.store(false); }

 private:
  KeyRequests& requests_;
  std::atomic<bool> pausing_{true};
  // Whether the keys seen so far leave the program paused. The watcher keeps
  // its own view: several keys can pass before the break check next runs,
  // and each must be judged on the ones before it.
  std::atomic<bool> paused_{false};
};

}  // namespace zavelo::browser
