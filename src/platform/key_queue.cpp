#include "platform/key_queue.h"

namespace zavelo::platform {

void KeyQueue::Install(KeyWatcher& watcher) { watcher_.store(&watcher); }

void KeyQueue::Arrive(Key key) {
  if (!forLineEntry_ && key == ControlKey(kCtrlC)) key = Key{KeyCode::Break};
  KeyWatcher* watcher = watcher_.load();
  if (watcher != nullptr && watcher->OnKey(key)) return;
  if (!forLineEntry_) return;
  std::lock_guard lock(mutex_);
  keys_.push_back(key);
}

bool KeyQueue::BreakRequested() const {
  KeyWatcher* watcher = watcher_.load();
  return watcher != nullptr && watcher->BreakRequested();
}

std::optional<Key> KeyQueue::Take() {
  std::lock_guard lock(mutex_);
  answered_ = keys_.empty();
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyQueue::Clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

bool KeyQueue::SuspendInTurn() {
  std::lock_guard lock(mutex_);
  if (keys_.empty() && answered_) return true;
  keys_.push_back(Key{KeyCode::Suspend});
  return false;
}

bool KeyQueue::Waiting() {
  std::lock_guard lock(mutex_);
  bool suspend = !keys_.empty() && keys_.front().code == KeyCode::Suspend;
  if (suspend) keys_.pop_front();
  if (keys_.empty()) answered_ = true;
  return suspend;
}

}  // namespace zavelo::platform
