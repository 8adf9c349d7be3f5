// The one thread that reads the terminal: it decodes keys as they arrive and
// hands each to the key queue (and so to the program's watcher) at once,
// also while the program is drawing. It is also where signals are taken.
// It blocks in ppoll and uses no CPU while nothing happens.
#pragma once

#include <thread>

#include "platform/key_decoder.h"
#include "platform/key_queue.h"

namespace zavelo::platform {

class KeyboardEvents {
 public:
  // Keys have gone to the queue.
  virtual void KeysArrived() = 0;
  virtual void SignalArrived(int signo) = 0;

 protected:
  ~KeyboardEvents() = default;
};

class KeyboardThread {
 public:
  // keyFd: the terminal to read, or -1 to take signals only.
  KeyboardThread(int keyFd, KeyQueue& queue, KeyboardEvents& events);
  ~KeyboardThread();

  void Start();
  // Ends the thread and waits for it.
  void Stop();

 private:
  void Run();
  bool ReadKeys();
  void Deliver();

  int keyFd_;
  int stopFd_;
  KeyQueue& queue_;
  KeyboardEvents& events_;
  KeyDecoder decoder_;
  std::vector<Key> keys_;
  std::thread thread_;
};

}  // namespace zavelo::platform
