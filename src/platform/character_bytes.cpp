#include "platform/character_bytes.h"

#include "platform/byte_keys.h"

namespace zavelo::platform {

namespace {

constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);
constexpr std::size_t kInvalid = static_cast<std::size_t>(-1);

}  // namespace

bool CharacterBytes::Continues(unsigned char byte) {
  if (set_ == CharacterSet::Utf8) {
    if (continuations_ > 0 && IsUtf8Continuation(byte)) {
      --continuations_;
      return true;
    }
    continuations_ = 0;
    return false;
  }
  if (!within_) return false;
  char c = static_cast<char>(byte);
  std::size_t result = std::mbrtowc(nullptr, &c, 1, &state_);
  within_ = result == kIncomplete;
  return result != kInvalid;
}

// Bytes below 128 are characters of their own in every character set the C
// library offers for a locale.
void CharacterBytes::Begin(unsigned char byte) {
  if (set_ == CharacterSet::Utf8) {
    continuations_ = byte >= 0x80 ? Utf8Continuations(byte) : 0;
    return;
  }
  within_ = false;
  if (byte < 0x80) return;
  state_ = {};
  char c = static_cast<char>(byte);
  within_ = std::mbrtowc(nullptr, &c, 1, &state_) == kIncomplete;
}

}  // namespace zavelo::platform
