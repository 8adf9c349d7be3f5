// Which bytes outside ASCII make one character: the character set keys come
// in decides. In UTF-8 a character is a lead byte and its continuation
// bytes; in the character set of the C library's locale (LC_CTYPE) it is
// whatever that set says: one byte in ISO 8859-1 or in the C locale, one or
// several in a set such as EUC-JP.
#pragma once

#include <cstdint>
#include <cwchar>

namespace zavelo::platform {

enum class CharacterSet : std::uint8_t {
  Utf8,
  Locale,  // as the C library decodes it, under the locale set at start
};

class CharacterBytes {
 public:
  explicit CharacterBytes(CharacterSet set = CharacterSet::Utf8) : set_(set) {}

  // True when byte belongs to the character begun before it: it is no key
  // of its own. False ends that character, and byte is decoded afresh.
  bool Continues(unsigned char byte);
  // Byte is a key of its own; a character that it begins may go on in the
  // bytes after it.
  void Begin(unsigned char byte);

 private:
  CharacterSet set_;
  int continuations_ = 0;  // UTF-8: continuation bytes still to come
  bool within_ = false;    // the locale's: a character begun and not yet whole
  std::mbstate_t state_{};
};

}  // namespace zavelo::platform
