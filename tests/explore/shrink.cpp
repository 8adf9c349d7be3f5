/*
 * Shortens a failing event sequence by replaying candidates through the trial and keeping one only
 * if it fails with the same check and event kind. The tail after the failing event goes first,
 * then whole events, then keys inside each remaining burst, so the later, finer passes have less
 * to replay. Separately, a sequence can be tested for holding an already shrunk one in order.
 */
#include "shrink.h"

namespace zavelo::explore {

namespace {

using Clock = std::chrono::steady_clock;

// With neither mark present, find_first_not found gives npos and the whole text is the kind;
// "x(1)" and "x:2" both give "x".
std::string KindOf(const std::string& event) { return event.substr(0, event.find_first_of("(:")); }

template <typename T>
std::vector<T> Without(const std::vector<T>& items, std::size_t from, std::size_t to) {
  std::vector<T> rest(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(from));
  rest.insert(rest.end(), items.begin() + static_cast<std::ptrdiff_t>(to), items.end());
  return rest;
}

// Leaves out ever smaller parts of items, each kept out if what is left
// still fails; stops when no single item can go, or at until.
template <typename T, typename Fails>
void Reduce(std::vector<T>& items, const Fails& fails, Clock::time_point until) {
  std::size_t parts = 2;
  while (!items.empty() && Clock::now() < until) {
    std::size_t size = items.size();
    parts = std::min(parts, size);
    // Rounded up so the chunks cover every item: 5 items in 2 parts give a chunk of 3, tried as 0
    // to 3 and 3 to 5.
    std::size_t chunk = (size + parts - 1) / parts;
    bool reduced = false;
    for (std::size_t from = 0; from < size && !reduced && Clock::now() < until; from += chunk) {
      std::vector<T> rest = Without(items, from, std::min(size, from + chunk));
      if (fails(rest)) {
        items = rest;
        // One part is gone, so one fewer keeps the chunk size: 8 items in 4 parts become 6 in 3,
        // still 2 each.
        parts = std::max<std::size_t>(parts - 1, 2);
        reduced = true;
      }
    }
    if (reduced) continue;
    // Here each chunk was a single item and none could go.
    if (parts >= size) break;
    parts = std::min(parts * 2, size);
  }
}

}  // namespace

bool SameFault(const Failure& a, const Failure& b) {
  return KindOf(a.event) == KindOf(b.event) && a.check == b.check;
}

bool Within(const Sequence& longer, const Failure& failure, const Sequence& shrunk) {
  if (longer.seating != shrunk.seating) return false;
  std::size_t end = failure.index >= 0 ? static_cast<std::size_t>(failure.index) + 1 : longer.events.size();
  std::size_t next = 0;
  // Taking the earliest match for each wanted event is enough: it leaves the most events for the
  // rest.
  for (std::size_t i = 0; i < end && i < longer.events.size() && next < shrunk.events.size(); ++i) {
    const Event& want = shrunk.events[next];
    const Event& have = longer.events[i];
    bool alike = want.kind == have.kind &&
                 (want.kind != EventKind::Keys || FormatBurst(want.burst) == FormatBurst(have.burst));
    if (alike) ++next;
  }
  return next == shrunk.events.size();
}

// Events after the one that failed were never played. Then whole events
// are left out, and then keys from the bursts that are left.
Sequence Shrink(const Sequence& failed, const Failure& failure, const Trial& trial, Clock::time_point until) {
  Sequence best = failed;
  if (failure.index >= 0 && static_cast<std::size_t>(failure.index) + 1 < best.events.size()) {
    best.events.resize(static_cast<std::size_t>(failure.index) + 1);
  }
  auto stillFails = [&](const Sequence& candidate) {
    // Late candidates count as not failing, so running out of time never lets an untried one into
    // the result.
    if (Clock::now() >= until) return false;
    std::optional<Failure> again = trial(candidate);
    return again && SameFault(*again, failure);
  };
  Reduce(best.events,
         [&](const std::vector<Event>& events) {
           // Reduce replaces best.events only after this returns, so best is still whole when
           // copied.
           Sequence candidate = best;
           candidate.events = events;
           return stillFails(candidate);
         },
         until);
  for (std::size_t i = 0; i < best.events.size(); ++i) {
    if (best.events[i].kind != EventKind::Keys || best.events[i].burst.size() < 2) continue;
    Reduce(best.events[i].burst,
           [&](const Burst& burst) {
             // A burst keeps at least one key; dropping whole events was the earlier pass's work.
             if (burst.empty()) return false;
             Sequence candidate = best;
             candidate.events[i].burst = burst;
             return stillFails(candidate);
           },
           until);
  }
  return best;
}

}  // namespace zavelo::explore
