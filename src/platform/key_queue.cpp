/*
 * Offers each arriving key to the watcher first and queues what it declines, if line entry is on.
 * A mutex guards the queue and answered_, while the watcher is an atomic pointer. Take clears
 * answered_ when it hands out a key, Waiting sets it again, and SuspendInTurn reads it to choose
 * between stopping now and queueing.
 */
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

bool KeyQueue::Paused() const {
  KeyWatcher* watcher = watcher_.load();
  return watcher != nullptr && watcher->Paused();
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
  // A suspend key waiting its turn goes too; answered_ stays as it was.
  keys_.clear();
}

namespace {

// The first suspend key with no ENTER before it.
std::deque<Key>::iterator SuspendInItsTurn(std::deque<Key>& keys) {
  for (auto key = keys.begin(); key != keys.end(); ++key) {
    if (key->code == KeyCode::Enter) return keys.end();
    if (key->code == KeyCode::Suspend) return key;
  }
  return keys.end();
}

bool EnterWaiting(const std::deque<Key>& keys) {
  for (const Key& key : keys) {
    if (key.code == KeyCode::Enter) return true;
  }
  return false;
}

}  // namespace

bool KeyQueue::SuspendInTurn() {
  // Asked before locking, so the watcher's code never runs under mutex_.
  bool paused = Paused();
  std::lock_guard lock(mutex_);
  if (paused || (answered_ && !EnterWaiting(keys_))) return true;
  keys_.push_back(Key{KeyCode::Suspend});
  return false;
}

bool KeyQueue::Waiting() {
  std::lock_guard lock(mutex_);
  answered_ = true;
  // With a, Suspend, Enter queued, Suspend is taken out and a stays; with Enter, Suspend it keeps
  // waiting.
  auto suspend = SuspendInItsTurn(keys_);
  if (suspend == keys_.end()) return false;
  keys_.erase(suspend);
  return true;
}

}  // namespace zavelo::platform
