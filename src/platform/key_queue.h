// Keys on their way from the keyboard to line entry. Each passes the
// program's watcher as it arrives; those it lets through wait here, in the
// order typed, until line entry reads them. Keys may arrive on another thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/platform.h"

namespace zavelo::platform {

class KeyQueue {
 public:
  // forLineEntry: standard input is the terminal. When it is not, Ctrl+C
  // typed at the terminal counts as the break key and other keys are dropped.
  explicit KeyQueue(bool forLineEntry) : forLineEntry_(forLineEntry) {}
  void ForLineEntry(bool forLineEntry) { forLineEntry_.store(forLineEntry); }

  void Install(KeyWatcher& watcher);
  void Arrive(Key key);
  // The watcher's word on whether a break waits to be taken.
  bool BreakRequested() const;
  std::optional<Key> Take();
  void Clear();

 private:
  std::atomic<bool> forLineEntry_;
  std::atomic<KeyWatcher*> watcher_{nullptr};
  std::mutex mutex_;
  std::deque<Key> keys_;
};

}  // namespace zavelo::platform
