// The program's reading of its print helper's answers, on any bytes the
// helper might send. The answer is read up to the first line end and no
// further (or up to the byte that makes its line too long to be an answer);
// the answer expected is no fault; "fault <name> <hex digits>" with a name
// the helper sends is that fault with that status; anything else is Other,
// EPROTO. A fault, as the helper writes it, reads back as itself.
//
// Input: byte 0's low bit chooses the answer expected ("ready", "printed");
// the rest is what the helper sends.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "printing/answer.h"
#include "printing/protocol.h"

namespace zavelo::fuzz {
namespace {

using platform::PrinterFault;
using platform::PrinterResult;
using printing::AnswerReader;

struct Read {
  std::optional<PrinterResult> result;
  std::size_t taken = 0;  // the bytes read until the answer was known
};

Read ReadAll(std::string_view expected, std::string_view bytes) {
  AnswerReader reader(expected);
  Read read;
  for (char c : bytes) {
    ++read.taken;
    read.result = reader.Take(c);
    if (read.result) break;
  }
  return read;
}

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The fault a line names, read here on its own terms: "fault", a blank, a
// name on the wire, a blank, hex digits for a number an int holds.
std::optional<PrinterResult> Named(std::string_view line) {
  for (const printing::WireFault& wire : printing::kWireFaults) {
    std::string head = "fault " + std::string(wire.name) + " ";
    if (!line.starts_with(head)) continue;
    std::string_view digits = line.substr(head.size());
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
      if (!HexDigit(c)) return std::nullopt;
      int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * 16 + digit;
      if (value > INT_MAX) return std::nullopt;
    }
    return PrinterResult{wire.fault, static_cast<int>(value)};
  }
  return std::nullopt;
}

bool Same(const std::optional<PrinterResult>& a, const std::optional<PrinterResult>& b) {
  if (!a || !b) return !a && !b;
  return a->fault == b->fault && a->error == b->error;
}

std::string Shown(const std::optional<PrinterResult>& result) {
  if (!result) return "nothing";
  return "fault " + std::to_string(static_cast<int>(result->fault)) + ", status " + std::to_string(result->error);
}

void CheckLine(std::string_view expected, std::string_view bytes) {
  Read read = ReadAll(expected, bytes);
  std::size_t end = bytes.find('\n');
  std::string_view line = bytes.substr(0, end);
  std::optional<PrinterResult> want;
  std::size_t wantTaken = bytes.size();
  if (line.size() > AnswerReader::kMaxAnswer) {
    want = PrinterResult{PrinterFault::Other, EPROTO};
    wantTaken = AnswerReader::kMaxAnswer + 1;
  } else if (end != std::string_view::npos) {
    wantTaken = end + 1;
    if (line == expected) {
      want = PrinterResult{};
    } else {
      want = Named(line).value_or(PrinterResult{PrinterFault::Other, EPROTO});
    }
  }
  if (!Same(read.result, want) || read.taken != wantTaken) {
    Broken("expecting \"%.*s\", a line of %zu bytes read as %s after %zu bytes; it is %s after %zu",
           static_cast<int>(expected.size()), expected.data(), line.size(), Shown(read.result).c_str(), read.taken,
           Shown(want).c_str(), wantTaken);
  }
}

// Every fault as the helper writes it ("%04X" of the status's low 16 bits).
void CheckRoundTrip(std::uint16_t status) {
  for (const printing::WireFault& wire : printing::kWireFaults) {
    char number[8];
    std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(status));
    std::string answer = "fault " + std::string(wire.name) + " " + number + "\n";
    Read read = ReadAll(printing::kReady, answer);
    PrinterResult want{wire.fault, status};
    if (!Same(read.result, want)) Broken("the helper's \"%s\" read as %s", answer.c_str(), Shown(read.result).c_str());
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  if (size == 0) return 0;
  std::string_view expected = data[0] & 1 ? zavelo::printing::kPrinted : zavelo::printing::kReady;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckLine(expected, bytes);
  if (size >= 3) CheckRoundTrip(static_cast<std::uint16_t>(data[1] | data[2] << 8));
  return 0;
}
