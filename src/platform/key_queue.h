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
  // Hands out the keys in the order typed; a suspend key waiting its turn
  // among them (SuspendInTurn) comes out as one, after the keys before it.
  std::optional<Key> Take();
  void Clear();
  // The suspend key, in the order typed: true when it may act at once,
  // because line entry has taken and answered every key before it (it has
  // found the queue empty since, or waits); otherwise it waits here, so
  // that a reply typed before it (the last one, say) is answered first.
  bool SuspendInTurn();
  // Line entry waits: the keys it took are answered. True when a suspend key
  // waited its turn at the front: it is taken out, and its turn is now.
  bool Waiting();

 private:
  std::atomic<bool> forLineEntry_;
  std::atomic<KeyWatcher*> watcher_{nullptr};
  std::mutex mutex_;
  std::deque<Key> keys_;
  bool answered_ = true;  // no key taken is being answered
};

}  // namespace zavelo::platform
