/*
 * Turns each byte into at most one key, remembering a CR across calls: CR LF LF ends two lines,
 * not three.
 */
#include "platform/redirected_input.h"

#include "platform/byte_keys.h"

namespace zavelo::platform {

std::optional<Key> RedirectedInput::Feed(unsigned char byte) {
  bool afterCr = afterCr_;
  afterCr_ = byte == '\r';
  if (byte == '\n' && afterCr) return std::nullopt;
  if (characters_.Continues(byte)) return std::nullopt;
  characters_.Begin(byte);
  return KeyForByte(byte);
}

}  // namespace zavelo::platform
