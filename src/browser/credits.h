#pragma once

#include <array>
#include <string_view>

namespace zavelo::browser {

// The credits and contact lines of the closing screen, rows 5 to 7; each at
// most 77 characters.
inline constexpr std::array<std::string_view, 3> kCredits = {
    "Recipes gathered and tested by the zavelo kitchen team.",
    "Comments and suggestions are always welcome; please send them to",
    "zavelo-recipes@example.org",
};

}  // namespace zavelo::browser
