#include "platform/redirected_input.h"

#include "platform/byte_keys.h"

namespace zavelo::platform {

std::optional<Key> RedirectedInput::Feed(unsigned char byte) {
  bool afterCr = afterCr_;
  afterCr_ = byte == '\r';
  if (byte == '\n' && afterCr) return std::nullopt;
  if (continuations_ > 0 && IsUtf8Continuation(byte)) {
    --continuations_;
    return std::nullopt;
  }
  continuations_ = byte >= 0x80 ? Utf8Continuations(byte) : 0;
  return KeyForByte(byte);
}

}  // namespace zavelo::platform
