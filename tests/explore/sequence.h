// A sequence of events for one run of the program, and its one-line text
// form, as the case tables keep it:
//
//   shell 8812733: keys("4"<Enter>) keys(<C-z>) bg fg
//
// The seating (shell or pty) says where it is played; the number is the
// seed it was generated from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events.h"
#include "job_state.h"

namespace zavelo::explore {

struct Sequence {
  Seating seating = Seating::Shell;
  std::uint64_t seed = 0;
  std::vector<Event> events;
};

std::string FormatSequence(const Sequence& sequence);
// A sequence from its line; none, with why, if the line is not one.
std::optional<Sequence> ParseSequence(std::string_view line, std::string& why);

// A sequence made from a seed: the same seed always makes the same one.
Sequence Generate(std::uint64_t seed);

}  // namespace zavelo::explore
