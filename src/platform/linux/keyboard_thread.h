// Reading the terminal. Its own thread reads keys as they arrive and hands
// each to the key queue (and so to the program's watcher) at once, also while
// the program draws; it is also where the taken signals are received.
//
// While line entry waits for a key, the waiting thread reads the terminal
// itself, and keeps it lent until ENTER ends the line: a typed key then goes
// to its echo without passing between threads, which costs a wake-up each
// way: measured with make bench, three runs each on a machine doing other
// work, a key's echo took 1.04, 1.12 and 1.17 times the floor program's
// this way, and 1.31, 1.46 and 1.27 times without it (the bound is 1.10).
// ENTER gives the terminal back, since a new screen may
// follow, as do a pause and the end. Only one of the two reads at a time;
// both block without using any CPU.
#pragma once

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/key_queue.h"

namespace zavelo::platform {

class KeyboardEvents {
 public:
  // Keys have gone to the queue.
  virtual void KeysArrived() = 0;
  // The suspend key (Ctrl+Z), after the keys delivered before it: the
  // program stops as a terminal's own suspend character would stop it.
  // Keys read after it in the same read have been dropped.
  virtual void SuspendKey() = 0;
  // A taken signal, outside any handler.
  virtual void SignalArrived(int signo) = 0;
  // The terminal has hung up or cannot be read any more.
  virtual void TerminalGone() = 0;
  // A read found the program in the terminal's background: the terminal is
  // another job's until the program is continued in the foreground.
  virtual void ReadRefused() = 0;

 protected:
  ~KeyboardEvents() = default;
};

class KeyboardThread {
 public:
  KeyboardThread(KeyQueue& queue, KeyboardEvents& events) : queue_(queue), events_(events) {}
  ~KeyboardThread();
  KeyboardThread(const KeyboardThread&) = delete;
  KeyboardThread& operator=(const KeyboardThread&) = delete;

  // Makes the descriptors the thread needs; the error number if one could
  // not be made.
  int Open();
  // Starts the thread; the error number if it could not be started. Until
  // then keys stay with the terminal and the taken signals wait.
  int Start();
  bool running() const { return running_.load(); }
  // keyFd: the terminal to read from, or -1. The terminal is read while its
  // life (restore.h) is Ours; once it has been taken, the thread also takes
  // the ending signals sent from outside, so that one still ends the
  // program while its main thread waits to write. Called again to read
  // from another descriptor of it.
  void ReadKeys(int keyFd);
  // The terminal's life has changed: the thread looks at it again. The
  // caller wakes the waiting thread.
  void Nudge();
  // Ends the thread and waits for it.
  void Stop();
  // The terminal's own key strings and the character set its keys come in;
  // before the first key is read.
  void UseKeys(std::vector<KeyString> strings, CharacterSet set);

  // On the waiting thread: blocks until keys have come from the terminal or
  // wakeFd is signalled, reading the terminal here meanwhile.
  void WaitHere(int wakeFd);
  // The thread reads the terminal again.
  void TakeReadingBack();

 private:
  static void* Main(void* self);
  void Run();
  void Lend();
  // What a read found besides keys.
  enum class Found { Keys, Suspend, Gone, Refused };
  bool reading() const;
  bool AwaitingEsc();
  std::size_t TimeOut();
  std::size_t Read(short revents, bool lentToMe, Found& found);
  std::size_t Deliver(Found& found);
  void Report(Found found);

  std::atomic<int> keyFd_{-1};
  int stopFd_ = -1;
  int nudgeFd_ = -1;
  KeyQueue& queue_;
  KeyboardEvents& events_;
  // Held while the terminal is read and its bytes decoded.
  std::mutex reading_;
  // The waiting thread reads instead of this one.
  std::atomic<bool> lent_{false};
  bool enterRead_ = false;
  KeyDecoder decoder_;
  std::vector<Key> keys_;
  pthread_t thread_{};
  std::atomic<bool> running_{false};
};

}  // namespace zavelo::platform
