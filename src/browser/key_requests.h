// The requests the keyboard watcher raises for the break check. Each is one
// atomic byte: the watcher may run on its own thread, and nothing here
// blocks. The two switches hold the parity of the presses not yet taken, so
// that two presses between two break checks cancel out instead of merging
// into one.
#pragma once

#include <atomic>
#include <cstdint>

namespace zavelo::browser {

struct KeyRequests {
  std::atomic<std::uint8_t> printerToggle{0};
  std::atomic<std::uint8_t> pauseOrResume{0};
  std::atomic<bool> breakRequested{false};

  void TogglePrinter() { printerToggle.fetch_xor(1); }
  void TogglePause() { pauseOrResume.fetch_xor(1); }

  bool AnyPending() const {
    return printerToggle.load(std::memory_order_relaxed) != 0 ||
           pauseOrResume.load(std::memory_order_relaxed) != 0 ||
           breakRequested.load(std::memory_order_relaxed);
  }
};

}  // namespace zavelo::browser
