#include "platform/linux/terminfo_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace zavelo::platform {

namespace {

// The compiled format: a header of six little-endian 16-bit counts, then
// the names, the booleans (padded to an even offset), the numbers (2 bytes
// each, or 4 in the extended format) and the string offsets, where a
// capability the terminal lacks has a negative offset.
constexpr unsigned kMagic = 0432;
constexpr unsigned kMagicWideNumbers = 01036;
constexpr int kCursorAddress = 10;  // cup: the eleventh string capability
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kReadBytes = 4096;  // the header and offsets are within the first few hundred

unsigned Short(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

}  // namespace

// Any user's file may be read here ($TERMINFO, ~/.terminfo): every count
// and offset in it is checked against the bytes there are.
Addressing DescriptionAddressing(const unsigned char* bytes, std::size_t length) {
  if (length < kHeaderBytes) return Addressing::Unknown;
  unsigned magic = Short(bytes);
  if (magic != kMagic && magic != kMagicWideNumbers) return Addressing::Unknown;
  std::size_t names = Short(bytes + 2);
  std::size_t booleans = Short(bytes + 4);
  std::size_t numbers = Short(bytes + 6);
  std::size_t strings = Short(bytes + 8);
  if (strings <= kCursorAddress) return Addressing::None;
  std::size_t offset = kHeaderBytes + names + booleans;
  offset += offset % 2;
  offset += numbers * (magic == kMagic ? 2 : 4) + 2 * kCursorAddress;
  if (offset + 2 > length) return Addressing::Unknown;
  unsigned cup = Short(bytes + offset);
  return cup >= 0xFFFE ? Addressing::None : Addressing::Cursor;  // -1 absent, -2 cancelled
}

namespace {

// What the file says; Unknown when it is not a description.
Addressing FromFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Addressing::Unknown;
  unsigned char bytes[kReadBytes];
  ssize_t length = read(fd, bytes, sizeof bytes);
  close(fd);
  if (length < 0) return Addressing::Unknown;
  return DescriptionAddressing(bytes, static_cast<std::size_t>(length));
}

// The description in one folder: under the name's first letter, or its
// number in hexadecimal, as some systems lay them out.
Addressing InFolder(std::string_view folder, std::string_view name) {
  if (folder.empty()) return Addressing::Unknown;
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char first = static_cast<unsigned char>(name.front());
  std::string byLetter = std::string(folder) + "/" + name.front() + "/" + std::string(name);
  Addressing found = FromFile(byLetter);
  if (found != Addressing::Unknown) return found;
  std::string byNumber = std::string(folder) + "/" + kHex[first >> 4] + kHex[first & 15] + "/" + std::string(name);
  return FromFile(byNumber);
}

constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// The families of terminals in common use, every one of which moves the
// cursor: their descriptions are not looked for. Looking costs a handful of
// opens before the first screen (measured here: 34 us, where the program's
// whole way from main to its first screen takes 150 us).
constexpr std::string_view kMovingTheCursor[] = {
    "xterm", "screen", "tmux", "rxvt", "linux", "vt100", "vt102", "vt220", "st-", "alacritty",
    "kitty", "foot", "wezterm", "putty", "konsole", "gnome", "vte", "iterm", "ansi",
};

bool KnownToMoveTheCursor(std::string_view name) {
  if (name == "st") return true;
  for (std::string_view family : kMovingTheCursor) {
    if (name.starts_with(family)) return true;
  }
  return false;
}

}  // namespace

Addressing CursorAddressing(const char* term) {
  if (term == nullptr || *term == '\0') return Addressing::Unknown;
  std::string_view name(term);
  if (KnownToMoveTheCursor(name)) return Addressing::Cursor;
  // A name is a file name, never a path.
  if (name.find('/') != std::string_view::npos || name.front() == '.') return Addressing::Unknown;
  if (const char* own = std::getenv("TERMINFO")) {
    if (Addressing found = InFolder(own, name); found != Addressing::Unknown) return found;
  }
  if (const char* home = std::getenv("HOME")) {
    if (Addressing found = InFolder(std::string(home) + "/.terminfo", name); found != Addressing::Unknown) {
      return found;
    }
  }
  if (const char* dirs = std::getenv("TERMINFO_DIRS")) {
    std::string_view list(dirs);
    while (!list.empty()) {
      std::size_t colon = list.find(':');
      if (Addressing found = InFolder(list.substr(0, colon), name); found != Addressing::Unknown) return found;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  for (const char* folder : kSystemFolders) {
    if (Addressing found = InFolder(folder, name); found != Addressing::Unknown) return found;
  }
  return Addressing::Unknown;
}

}  // namespace zavelo::platform
