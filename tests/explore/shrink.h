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

// The events of shrunk, in order, among those of longer up to where it
// failed: bursts alike, other events of the same kind. A longer sequence
// that fails as a shrunk one did, with it inside, most likely fails for the
// same fault.
bool Within(const Sequence& longer, const Failure& failure, const Sequence& shrunk);

// From a sequence that failed with failure: shorter ones while time lasts.
Sequence Shrink(const Sequence& failed, const Failure& failure, const Trial& trial,
                std::chrono::steady_clock::time_point until);

}  // namespace zavelo::explore
