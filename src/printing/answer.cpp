/*
 * Gathers one answer and, at its newline, compares the line with the expected word before
 * ParseFault tries it as a fault. Whatever fits neither becomes kNoAnswer, so a malformed line
 * still gives the caller a result.
 */
#include "printing/answer.h"

#include <cerrno>
#include <charconv>
#include <climits>

#include "printing/protocol.h"

namespace zavelo::printing {

namespace {

constexpr PrinterResult kNoAnswer{PrinterFault::Other, EPROTO};

// "fault <name> <hhhh>", as the helper says it; nothing for anything else.
std::optional<PrinterResult> ParseFault(std::string_view answer) {
  std::string_view prefix = kFault;
  if (!answer.starts_with(prefix) || answer.size() <= prefix.size() || answer[prefix.size()] != ' ') {
    return std::nullopt;
  }
  answer.remove_prefix(prefix.size() + 1);
  std::size_t blank = answer.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::optional<PrinterFault> fault = WireFaultNamed(answer.substr(0, blank));
  std::string_view number = answer.substr(blank + 1);
  // Unsigned: the helper sends hex digits only, never a sign.
  unsigned status = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), status, 16);
  // A parse that stops early is refused: "fault paper 00g0" leaves end at the g, while "fault
  // paper 0000" gives OutOfPaper with 0.
  if (!fault || error != std::errc() || end != number.data() + number.size() || status > INT_MAX) {
    return std::nullopt;
  }
  return PrinterResult{*fault, static_cast<int>(status)};
}

}  // namespace

std::optional<PrinterResult> AnswerReader::Take(char c) {
  if (c != '\n') {
    // 256 bytes and then a newline still pass; a 257th byte before the newline does not.
    if (line_.size() == kMaxAnswer) return kNoAnswer;
    line_ += c;
    return std::nullopt;
  }
  if (line_ == expected_) return PrinterResult{};
  return ParseFault(line_).value_or(kNoAnswer);
}

}  // namespace zavelo::printing
