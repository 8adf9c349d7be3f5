// What the twin's screen asks for next, read from what it shows, so that
// sequences give each prompt the replies that lead somewhere.
#pragma once

#include <string_view>

#include "twin.h"

namespace zavelo::explore {

enum class Prompt { Menu, Page, Closing, AnyKey, Ended };

inline bool Shows(const TwinState& twin, std::string_view text) {
  for (const std::string& row : twin.rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

inline Prompt PromptOf(const TwinState& twin) {
  if (twin.ended) return Prompt::Ended;
  const std::string& row = twin.rows[static_cast<std::size_t>(twin.cursorRow - 1)];
  if (row.starts_with("Hit any key to return to system")) return Prompt::AnyKey;
  if (row.starts_with("Your Selection > ?")) return Prompt::Menu;
  if (Shows(twin, "Please press ENTER and I'll return control")) return Prompt::Closing;
  return Prompt::Page;
}

}  // namespace zavelo::explore
