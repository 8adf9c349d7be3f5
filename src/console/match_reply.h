#pragma once

#include <string_view>

namespace zavelo::console {

// The one comparison of a reply with a fixed text: same length, same
// characters; no case folding, no trimming.
inline bool MatchReply(std::string_view reply, std::string_view text) {
  return reply == text;
}

}  // namespace zavelo::console
