/*
 * Cuts one field out of a typed line and then looks at what is left over; a blank line gives an
 * empty string, which is a value and not a refusal.
 */
#include "console/field.h"

namespace zavelo::console {

std::optional<std::string> TakeField(std::string_view line) {
  constexpr auto npos = std::string_view::npos;
  std::size_t start = line.find_first_not_of(' ');
  if (start == npos) return std::string();

  std::string_view field;
  std::string_view rest;
  if (line[start] == '"') {
    std::size_t close = line.find('"', start + 1);
    field = line.substr(start + 1, close == npos ? npos : close - start - 1);
    rest = close == npos ? std::string_view() : line.substr(close + 1);
  } else {
    std::size_t comma = line.find(',', start);
    field = line.substr(start, comma == npos ? npos : comma - start);
    // The comma itself stays in rest, so "5," is refused just as "5,6" is.
    rest = comma == npos ? std::string_view() : line.substr(comma);
    field = field.substr(0, field.find_last_not_of(' ') + 1);
  }
  if (rest.find_first_not_of(' ') != npos) return std::nullopt;
  return std::string(field);
}

}  // namespace zavelo::console
