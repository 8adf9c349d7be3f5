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
  // The watcher's word on whether the keys seen so far leave the program
  // paused, before the break check has taken the pause too.
  bool Paused() const;
  // Hands out the keys in the order typed; a suspend key waiting its turn
  // among them (SuspendInTurn) comes out as one, after the keys before it.
  std::optional<Key> Take();
  void Clear();
  // The suspend key, in the order typed: true when it may act at once;
  // otherwise it waits here, behind an ENTER not taken yet or while the key
  // last taken is being answered, so that a reply typed before it (the last
  // one, say) is answered first. Other keys typed before it come out the
  // same whether they are answered before the stop or after it; and in a
  // pause (the watcher's word) the program answers none, so it does not
  // wait for them.
  bool SuspendInTurn();
  // Line entry waits: the key it took last is answered. True when a
  // suspend key that waited has its turn now (no ENTER before it): it is
  // taken out.
  bool Waiting();

 private:
  std::atomic<bool> forLineEntry_;
  std::atomic<KeyWatcher*> watcher_{nullptr};
  std::mutex mutex_;
  std::deque<Key> keys_;
  bool answered_ = true;  // no key taken is being answered
};

}  // namespace zavelo::platform
