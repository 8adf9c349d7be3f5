/*
 * Turns a sequence into its one-line text and back, splitting the line at its first blank and
 * first colon and leaving the events' own text to FormatEvents and ParseEvents.
 */
#include "sequence.h"

#include <charconv>

namespace zavelo::explore {

std::string FormatSequence(const Sequence& sequence) {
  return std::string(sequence.seating == Seating::Shell ? "shell " : "pty ") + std::to_string(sequence.seed) +
         ": " + FormatEvents(sequence.events);
}

std::optional<Sequence> ParseSequence(std::string_view line, std::string& why) {
  Sequence sequence;
  std::size_t blank = line.find(' ');
  std::size_t colon = line.find(':');
  // In "pty 7: ..." the blank is at 3 and the colon at 5, so the seed is the one character at 4.
  // Later colons belong to the events.
  if (blank == std::string_view::npos || colon == std::string_view::npos || colon < blank) {
    why = "not \"shell|pty SEED: events\"";
    return std::nullopt;
  }
  std::string_view seating = line.substr(0, blank);
  if (seating == "shell") {
    sequence.seating = Seating::Shell;
  } else if (seating == "pty") {
    sequence.seating = Seating::Pty;
  } else {
    why = "unknown seating '" + std::string(seating) + "'";
    return std::nullopt;
  }
  std::string_view seed = line.substr(blank + 1, colon - blank - 1);
  auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), sequence.seed);
  // from_chars stops quietly at the first character that is not a digit, so "12x" would pass as 12
  // without the check on end. An empty seed, a minus sign or a number over 64 bits sets error.
  if (error != std::errc() || end != seed.data() + seed.size()) {
    why = "bad seed '" + std::string(seed) + "'";
    return std::nullopt;
  }
  std::string bad;
  std::optional<std::vector<Event>> events = ParseEvents(line.substr(colon + 1), &bad);
  if (!events) {
    why = "unknown event '" + bad + "'";
    return std::nullopt;
  }
  sequence.events = std::move(*events);
  return sequence;
}

}  // namespace zavelo::explore
