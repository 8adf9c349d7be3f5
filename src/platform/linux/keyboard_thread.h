// Reading the terminal. Its own thread reads keys as they arrive and hands
// each to the key queue (and so to the program's watcher) at once, also while
// the program draws; it is also where signals are taken.
//
// While line entry waits for a key, the waiting thread reads the terminal
// itself, and keeps it lent until ENTER ends the line: a typed key then goes
// to its echo without passing between threads, which costs a wake-up each
// way. ENTER gives the terminal back, since a new screen may follow, as do a
// pause and the end. Only one of the two reads at a time; both block without
// using any CPU.
#pragma once

#include <atomic>
#include <mutex>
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

  // On the waiting thread: blocks until keys have come from the terminal or
  // wakeFd is signalled, reading the terminal here meanwhile.
  void WaitHere(int wakeFd);
  // The thread reads the terminal again.
  void GiveBack();

 private:
  void Run();
  void Lend();
  bool AwaitingEsc();
  std::size_t TimeOut();
  std::size_t Read(short revents, bool lentToMe);
  std::size_t Deliver();

  int keyFd_;
  int stopFd_;
  int nudgeFd_;
  KeyQueue& queue_;
  KeyboardEvents& events_;
  // Held while the terminal is read and its bytes decoded.
  std::mutex reading_;
  // The waiting thread reads instead of this one.
  std::atomic<bool> lent_{false};
  std::atomic<bool> terminalGone_{false};
  bool enterRead_ = false;
  KeyDecoder decoder_;
  std::vector<Key> keys_;
  std::thread thread_;
};

}  // namespace zavelo::platform
