#include "shrink.h"

namespace zavelo::explore {

namespace {

std::string KindOf(const std::string& event) { return event.substr(0, event.find_first_of("(:")); }

std::vector<Event> Without(const std::vector<Event>& events, std::size_t from, std::size_t to) {
  std::vector<Event> rest(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(from));
  rest.insert(rest.end(), events.begin() + static_cast<std::ptrdiff_t>(to), events.end());
  return rest;
}

}  // namespace

bool SameFault(const Failure& a, const Failure& b) {
  return KindOf(a.event) == KindOf(b.event) && a.check == b.check;
}

// Events after the one that failed were never played; then ever smaller
// parts are left out, each kept out if the sequence still fails so.
Sequence Shrink(const Sequence& failed, const Failure& failure, const Trial& trial,
                std::chrono::steady_clock::time_point until) {
  Sequence best = failed;
  if (failure.index >= 0 && static_cast<std::size_t>(failure.index) + 1 < best.events.size()) {
    best.events.resize(static_cast<std::size_t>(failure.index) + 1);
  }
  auto stillFails = [&](const std::vector<Event>& events) {
    if (std::chrono::steady_clock::now() >= until) return false;
    Sequence candidate = best;
    candidate.events = events;
    std::optional<Failure> again = trial(candidate);
    return again && SameFault(*again, failure);
  };
  std::size_t parts = 2;
  while (!best.events.empty() && std::chrono::steady_clock::now() < until) {
    std::size_t size = best.events.size();
    parts = std::min(parts, size);
    std::size_t chunk = (size + parts - 1) / parts;
    bool reduced = false;
    for (std::size_t from = 0; from < size && !reduced; from += chunk) {
      std::vector<Event> rest = Without(best.events, from, std::min(size, from + chunk));
      if (stillFails(rest)) {
        best.events = rest;
        parts = std::max<std::size_t>(parts - 1, 2);
        reduced = true;
      }
    }
    if (reduced) continue;
    if (parts >= size) break;
    parts = std::min(parts * 2, size);
  }
  return best;
}

}  // namespace zavelo::explore
