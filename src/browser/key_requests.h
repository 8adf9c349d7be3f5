// The requests the keyboard watcher raises for the break check, and the pause
// state it reads. Each is one atomic byte: the watcher may run on its own
// thread, and nothing here blocks.
#pragma once

#include <atomic>

namespace zavelo::browser {

struct KeyRequests {
  std::atomic<bool> printerToggle{false};
  std::atomic<bool> pauseOrResume{false};
  std::atomic<bool> breakRequested{false};
  // Written only by the break check.
  std::atomic<bool> paused{false};

  bool AnyPending() const {
    return printerToggle.load(std::memory_order_relaxed) ||
           pauseOrResume.load(std::memory_order_relaxed) ||
           breakRequested.load(std::memory_order_relaxed) ||
           paused.load(std::memory_order_relaxed);
  }
};

}  // namespace zavelo::browser
