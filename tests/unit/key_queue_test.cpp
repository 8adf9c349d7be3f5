#include "platform/key_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace zavelo::platform {
namespace {

// Steps, one letter each: a key arrives (k), ENTER arrives (e), the suspend
// key arrives (z: "now" or "waits"), line entry takes a key (t: what it
// got), line entry waits (w: whether a waiting suspend key's turn came), the
// watcher's keys have paused the program (p).
struct Case {
  const char* why;
  const char* steps;
  const char* expected;  // one letter per z, t and w step
};

// z: N now, W waits. t: k key, e ENTER, z suspend key, - none. w: Y its turn, - not.
constexpr Case kCases[] = {
    {"nothing before it: at once", "z", "N"},
    {"behind keys other than ENTER: at once, as they show the same after the stop", "kz", "N"},
    {"behind an ENTER not taken: waits, and comes after it", "ezttt", "Wez-"},
    {"behind the ENTER being answered: waits", "etz", "eW"},
    {"once line entry found the queue empty, the ENTER is answered", "ettz", "e-N"},
    {"or waits", "etwz", "e-N"},
    {"a wait with it behind answered keys is its turn", "etkzw", "eWY"},
    {"but not with an ENTER before it", "etezw", "eW-"},
    {"a key taken and answered in a wait, keys left: at once", "kktwz", "k-N"},
    {"in a pause, which answers no key, it does not wait for an ENTER", "epz", "N"},
    {"nor for the ENTER being answered", "etpz", "eN"},
};

// A watcher that passes every key on and says whether it paused.
struct Watcher final : KeyWatcher {
  bool OnKey(Key) override { return false; }
  bool BreakRequested() override { return false; }
  bool Paused() override { return paused; }
  bool paused = false;
};

TEST(KeyQueueTest, TheSuspendKeyComesInTheOrderTyped) {
  for (const Case& c : kCases) {
    KeyQueue queue(true);
    Watcher watcher;
    queue.Install(watcher);
    std::string got;
    for (const char* step = c.steps; *step != '\0'; ++step) {
      switch (*step) {
        case 'k': queue.Arrive(Key{KeyCode::Char, 'a'}); break;
        case 'e': queue.Arrive(Key{KeyCode::Enter}); break;
        case 'z': got += queue.SuspendInTurn() ? 'N' : 'W'; break;
        case 'w': got += queue.Waiting() ? 'Y' : '-'; break;
        case 'p': watcher.paused = true; break;
        case 't': {
          std::optional<Key> key = queue.Take();
          got += !key ? '-' : key->code == KeyCode::Enter ? 'e' : key->code == KeyCode::Suspend ? 'z' : 'k';
          break;
        }
        default: break;
      }
    }
    EXPECT_EQ(got, c.expected) << c.why;
  }
}

}  // namespace
}  // namespace zavelo::platform
