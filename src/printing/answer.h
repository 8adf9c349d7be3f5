// The program's reading of the print helper's answers (printing/protocol.h):
// a line from the helper, which the program does not trust to be well made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zavelo::printing {

using platform::PrinterResult;

// One answer, read a byte at a time.
class AnswerReader {
 public:
  // The longest answer: a line longer than this is no answer.
  static constexpr std::size_t kMaxAnswer = 256;

  // expected: the answer that says all is well ("ready", "printed").
  explicit AnswerReader(std::string_view expected) : expected_(expected) {}

  // Nothing until the answer's line is whole, or too long to be one; then
  // what it says: no fault (None) for the answer expected, the fault it
  // names with the print system's status, or Other (EPROTO) for anything
  // else.
  std::optional<PrinterResult> Take(char c);

 private:
  std::string_view expected_;
  std::string line_;
};

}  // namespace zavelo::printing
