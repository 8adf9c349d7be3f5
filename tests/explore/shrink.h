// Delta debugging: the shortest sequence found that still fails the same
// way, by leaving out ever smaller parts of a failing one.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "driver.h"
#include "sequence.h"

namespace zavelo::explore {

// Plays a sequence: its failure, if it fails.
using Trial = std::function<std::optional<Failure>(const Sequence&)>;

// Two failures are the same when the same check fails at the same kind of
// event.
bool SameFault(const Failure& a, const Failure& b);

// From a sequence that failed with failure: shorter ones while time lasts.
Sequence Shrink(const Sequence& failed, const Failure& failure, const Trial& trial,
                std::chrono::steady_clock::time_point until);

}  // namespace zavelo::explore
