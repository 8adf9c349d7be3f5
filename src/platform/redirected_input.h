// Redirected standard input, read as typed keys: no escape sequences; CR or
// LF ends a line, and an LF right after a CR is part of the same line end.
#pragma once

#include <optional>

#include "platform/key.h"

namespace zavelo::platform {

class RedirectedInput {
 public:
  // The key the byte completes, if any.
  std::optional<Key> Feed(unsigned char byte);

 private:
  bool afterCr_ = false;
  int continuations_ = 0;
};

}  // namespace zavelo::platform
