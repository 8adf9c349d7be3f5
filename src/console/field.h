// The one field a menu reply takes from a typed line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zavelo::console {

// Leading blanks are skipped. A field in double quotes runs to the closing
// quote (or the end) and keeps its blanks; any other field runs to the first
// comma, less trailing blanks. Anything but blanks after the field refuses the
// line: no value.
std::optional<std::string> TakeField(std::string_view line);

}  // namespace zavelo::console
