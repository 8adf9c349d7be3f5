#include "platform/linux/locale_character_set.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace zavelo::platform {

// UTF-8 is decoded as it always was, without the C library; any other set
// (a single-byte one such as the C locale's or ISO 8859-1, or one of several
// bytes) as the C library decodes it.
CharacterSet LocaleCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? CharacterSet::Utf8 : CharacterSet::Locale;
}

}  // namespace zavelo::platform
