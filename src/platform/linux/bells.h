// The beeps of refused keys, on their way to the terminal. However many keys
// are refused, and however often frames are drawn, the terminal gets at most
// kMostASecond BELs a second; the rest are dropped. Nothing here counts past
// that, so no number of refused keys can overflow it.
#pragma once

#include <algorithm>
#include <chrono>

namespace zavelo::platform {

class Bells {
 public:
  static constexpr int kMostASecond = 8192;
  using Clock = std::chrono::steady_clock;

  void Ring() {
    if (pending_ < kMostASecond) ++pending_;
  }
  bool pending() const { return pending_ > 0; }
  // How many to send now, within what the second that now is in may have.
  // The clock is read only when there are some to send.
  int Take(Clock::time_point now) {
    if (now - second_ >= std::chrono::seconds(1)) {
      second_ = now;
      sentThisSecond_ = 0;
    }
    int bells = std::min(pending_, kMostASecond - sentThisSecond_);
    sentThisSecond_ += bells;
    pending_ = 0;
    return bells;
  }

 private:
  int pending_ = 0;
  int sentThisSecond_ = 0;
  Clock::time_point second_{};
};

}  // namespace zavelo::platform
