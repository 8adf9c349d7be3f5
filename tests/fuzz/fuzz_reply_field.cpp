// The field a menu reply takes, on any line. An accepted field is never longer
// than the line; one not in double quotes has no blank at either end and no
// comma; and the line must be made of the field and blanks (and its quotes):
// a line is refused only for a comma outside quotes or for text after the
// closing quote.
//
// Input: the line, byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/field.h"
#include "fuzz_support.h"

namespace zavelo::fuzz {
namespace {

constexpr auto npos = std::string_view::npos;

bool AllBlanks(std::string_view text) { return text.find_first_not_of(' ') == npos; }

void CheckUnquoted(std::string_view line, std::size_t start, const std::optional<std::string>& field) {
  bool comma = line.find(',') != npos;
  if (!field) {
    if (!comma) Broken("a line with no comma and no quote refused");
    return;
  }
  if (comma) Broken("a line with a comma outside quotes accepted, field \"%s\"", field->c_str());
  const std::string& f = *field;
  if (f.empty()) Broken("an empty field from a line that is not blank");
  if (f.front() == ' ' || f.back() == ' ') Broken("field \"%s\" has a blank at an end", f.c_str());
  if (f.find(',') != npos) Broken("field \"%s\" has a comma", f.c_str());
  // The line is blanks, the field as typed, blanks.
  if (line.substr(start, f.size()) != f) Broken("field \"%s\" is not the line's text", f.c_str());
  if (!AllBlanks(line.substr(start + f.size()))) Broken("text after field \"%s\" accepted", f.c_str());
}

void CheckQuoted(std::string_view line, std::size_t start, const std::optional<std::string>& field) {
  std::size_t close = line.find('"', start + 1);
  bool textAfter = close != npos && !AllBlanks(line.substr(close + 1));
  if (!field) {
    if (!textAfter) Broken("a quoted field with only blanks after it refused");
    return;
  }
  if (textAfter) Broken("text after the closing quote accepted, field \"%s\"", field->c_str());
  const std::string& f = *field;
  if (f.find('"') != npos) Broken("quoted field \"%s\" holds a quote", f.c_str());
  // The line is blanks, the quote, the field whole, then the closing quote
  // and blanks, or nothing.
  if (line.substr(start + 1, f.size()) != f) Broken("quoted field \"%s\" is not the line's text", f.c_str());
  std::string_view after = line.substr(start + 1 + f.size());
  if (!(after.empty() || (after.front() == '"' && AllBlanks(after.substr(1))))) {
    Broken("quoted field \"%s\" does not run to the closing quote or the end", f.c_str());
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> field = zavelo::console::TakeField(line);
  if (field && field->size() > line.size()) Broken("field longer than its line");

  std::size_t start = line.find_first_not_of(' ');
  if (start == npos) {
    if (!field || !field->empty()) Broken("a blank line does not give the empty text");
  } else if (line[start] == '"') {
    CheckQuoted(line, start, field);
  } else {
    CheckUnquoted(line, start, field);
  }
  return 0;
}
