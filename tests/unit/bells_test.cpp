// The beeps of refused keys reach the terminal at a bounded rate, and
// nothing counts them past that bound: however many keys are refused
// between two frames, no count can overflow.
#include "platform/linux/bells.h"

#include <gtest/gtest.h>

namespace zavelo::platform {
namespace {

using std::chrono::milliseconds;

TEST(BellsTest, AtMostTheBoundInASecondHoweverManyRing) {
  Bells bells;
  Bells::Clock::time_point start{std::chrono::seconds(100)};
  for (int ring = 0; ring < 10 * Bells::kMostASecond; ++ring) bells.Ring();
  EXPECT_EQ(bells.Take(start), Bells::kMostASecond);
  EXPECT_FALSE(bells.pending()) << "what a frame could not send is dropped, not kept";
  bells.Ring();
  EXPECT_EQ(bells.Take(start + milliseconds(500)), 0) << "the second has had its share";
  for (int ring = 0; ring < 3; ++ring) bells.Ring();
  EXPECT_EQ(bells.Take(start + milliseconds(1000)), 3) << "a new second";
}

TEST(BellsTest, ABurstSpreadOverFramesStaysWithinTheBound) {
  Bells bells;
  Bells::Clock::time_point now{std::chrono::seconds(100)};
  int sent = 0;
  for (int frame = 0; frame < 100; ++frame) {
    for (int ring = 0; ring < 1000; ++ring) bells.Ring();
    sent += bells.Take(now + milliseconds(frame));
  }
  EXPECT_EQ(sent, Bells::kMostASecond);
}

// More refused keys than a count of 32 bits holds, between two frames.
TEST(BellsTest, MoreRingsThanAnIntHoldsDoNotOverflow) {
  Bells bells;
  for (long long ring = 0; ring <= (1LL << 31) + 1000; ++ring) bells.Ring();
  EXPECT_EQ(bells.Take(Bells::Clock::time_point{std::chrono::seconds(100)}), Bells::kMostASecond);
}

}  // namespace
}  // namespace zavelo::platform
