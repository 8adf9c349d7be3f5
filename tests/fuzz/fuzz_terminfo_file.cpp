// The reader of compiled terminal descriptions, on any user's file (it reads
// those under $TERMINFO, ~/.terminfo and $TERMINFO_DIRS). It never reads past
// the bytes it was given; a description laid out as the format says gives
// Cursor exactly when it has a cursor address; and the answer for the first
// bytes of a file, once it is not Unknown, is the answer for the whole file.
//
// Input: byte 0's low bit chooses how the rest is read.
//   0: the rest is the file, byte for byte, and byte 1 is where it is also
//      cut short (as a read that got only part of it).
//   1: the rest describes a description to lay out: whether numbers are 4
//      bytes wide, the sizes of its names, booleans, numbers and strings,
//      what its cursor address is (present, absent or cancelled), and where
//      the file ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/linux/terminfo_file.h"

namespace zavelo::fuzz {
namespace {

using platform::Addressing;
using platform::DescriptionAddressing;

const char* Name(Addressing addressing) {
  switch (addressing) {
    case Addressing::Unknown: return "Unknown";
    case Addressing::Cursor: return "Cursor";
    case Addressing::None: return "None";
  }
  return "?";
}

// Read from a copy of exactly that many bytes, so that a read past them is
// the sanitizer's finding.
Addressing Read(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> file(data, data + size);
  return DescriptionAddressing(file.data(), file.size());
}

void PutShort(std::vector<unsigned char>& file, unsigned value) {
  file.push_back(value & 0xFF);
  file.push_back(value >> 8 & 0xFF);
}

class Params {
 public:
  Params(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void CheckRaw(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  Addressing whole = Read(data + 1, size - 1);
  std::size_t cut = std::min<std::size_t>(data[0], size - 1);
  Addressing part = Read(data + 1, cut);
  if (part != Addressing::Unknown && part != whole) {
    Broken("the first %zu bytes give %s, the whole file of %zu gives %s", cut, Name(part), size - 1, Name(whole));
  }
}

void CheckBuilt(const std::uint8_t* data, std::size_t size) {
  Params params(data, size);
  bool wide = params.Next() & 1;
  std::size_t names = 1 + params.Next();  // the names and their terminating NUL
  std::size_t booleans = params.Next();
  std::size_t numbers = params.Next();
  std::size_t strings = params.Next();
  unsigned cupKind = params.Next() % 3;  // 0: an offset, 1: absent (-1), 2: cancelled (-2)
  unsigned cutByte = params.Next();

  std::vector<unsigned char> file;
  PutShort(file, wide ? 01036 : 0432);
  PutShort(file, names);
  PutShort(file, booleans);
  PutShort(file, numbers);
  PutShort(file, strings);
  PutShort(file, 4);  // the string table: "\x1b[H" and its NUL
  file.insert(file.end(), names - 1, 'n');
  file.push_back(0);
  for (std::size_t i = 0; i < booleans; ++i) file.push_back(i & 1);
  if (file.size() % 2 != 0) file.push_back(0);
  for (std::size_t i = 0; i < numbers; ++i) {
    PutShort(file, 80);
    if (wide) PutShort(file, 0);
  }
  std::size_t cupAt = file.size() + 2 * 10;
  for (std::size_t i = 0; i < strings; ++i) PutShort(file, i == 10 ? (cupKind == 0 ? 0 : cupKind == 1 ? 0xFFFF : 0xFFFE) : 0xFFFF);
  for (char c : {'\x1b', '[', 'H', '\0'}) file.push_back(c);

  bool hasCup = strings > 10 && cupKind == 0;
  Addressing whole = Read(file.data(), file.size());
  Addressing expected = hasCup ? Addressing::Cursor : Addressing::None;
  if (whole != expected) {
    Broken("a description (%s numbers, %zu names bytes, %zu booleans, %zu numbers, %zu strings, cup %u) "
           "read as %s, not %s",
           wide ? "wide" : "short", names, booleans, numbers, strings, cupKind, Name(whole), Name(expected));
  }
  // The same file cut short: what is cut off cannot be known.
  std::size_t cut = file.size() * cutByte / 256;
  Addressing part = Read(file.data(), cut);
  bool cupCutOff = strings > 10 && cut < cupAt + 2;
  if (cut < 12 || cupCutOff) {
    if (part != Addressing::Unknown) {
      Broken("%zu bytes of a description cut short before its cursor address read as %s", cut, Name(part));
    }
  } else if (part != expected) {
    Broken("%zu bytes of a description, its cursor address among them, read as %s, not %s", cut, Name(part),
           Name(expected));
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  if (size == 0) return 0;
  if (data[0] & 1) {
    CheckBuilt(data + 1, size - 1);
  } else {
    CheckRaw(data + 1, size - 1);
  }
  return 0;
}
