// Redirected standard input, read as typed keys: no escape sequences; CR or
// LF ends a line, and an LF right after a CR is part of the same line end.
// A character outside ASCII is one key, however many bytes its character
// set gives it.
#pragma once

#include <optional>

#include "platform/character_bytes.h"
#include "platform/key.h"

namespace zavelo::platform {

class RedirectedInput {
 public:
  // The key the byte completes, if any.
  std::optional<Key> Feed(unsigned char byte);
  void UseCharacterSet(CharacterSet set) { characters_ = CharacterBytes(set); }

 private:
  bool afterCr_ = false;
  CharacterBytes characters_;
};

}  // namespace zavelo::platform
