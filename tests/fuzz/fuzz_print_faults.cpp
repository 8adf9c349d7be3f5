// The print helper's mapping of the print system's answers to the faults it
// reports, on any status, printer-state text and printer-state-reasons. Every
// fault it gives has a name on the wire and keeps the status it came from; a
// destination not accepting jobs is unavailable; the reasons are a set of
// keywords, each with or without its severity, so their order does not
// matter, a keyword is only ever a whole one, media-empty is out of paper and
// offline (or the stopped state) a printer that is not ready; the state is
// read as the number its text is, and text that is no int is no state.
//
// Input: bytes 0-3 a status (little-endian), byte 4 whether the destination
// accepts jobs and whether a job is being sent, the rest the state's text,
// a NUL, and the reasons.
#include <cups/ipp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "printing/helper/fault.h"
#include "printing/protocol.h"

namespace zavelo::fuzz {
namespace {

using platform::PrinterFault;
using platform::PrinterResult;
using namespace printing::helper;

constexpr int kStopped = IPP_PSTATE_STOPPED;
constexpr int kNotAccepting = IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS;  // the status a new job would get

void CheckWire(PrinterResult result, const char* from) {
  if (printing::WireName(result.fault).empty()) {
    Broken("%s gave fault %d, which has no name on the wire", from, static_cast<int>(result.fault));
  }
}

// The number the text is, read here digit by digit; 0 for none.
int StateOf(std::string_view text) {
  bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty()) return 0;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return 0;
  return static_cast<int>(value);
}

std::vector<std::string_view> Split(std::string_view reasons) {
  std::vector<std::string_view> keywords;
  for (;;) {
    std::size_t comma = reasons.find(',');
    keywords.push_back(reasons.substr(0, comma));
    if (comma == std::string_view::npos) return keywords;
    reasons.remove_prefix(comma + 1);
  }
}

std::string Join(const std::vector<std::string_view>& keywords, std::string_view before = {}) {
  std::string text;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (i > 0) text += ',';
    text += before;
    text += keywords[i];
  }
  return text;
}

// A keyword less its severity, if it has one.
std::string_view Base(std::string_view keyword) {
  for (std::string_view severity : {"-report", "-warning", "-error"}) {
    if (keyword.ends_with(severity)) return keyword.substr(0, keyword.size() - severity.size());
  }
  return keyword;
}

bool Says(const std::vector<std::string_view>& keywords, std::string_view reason) {
  for (std::string_view keyword : keywords) {
    if (Base(keyword) == reason) return true;
  }
  return false;
}

void CheckState(bool accepting, int state, std::string_view reasons) {
  PrinterResult result = FaultOfState(accepting, state, reasons);
  std::string shown(reasons);
  if (result.fault != PrinterFault::None) CheckWire(result, "a destination's state");
  if (!accepting) {
    if (result.fault != PrinterFault::Unavailable || result.error != kNotAccepting) {
      Broken("a destination not accepting jobs gave fault %d, status %d", static_cast<int>(result.fault),
             result.error);
    }
    return;
  }
  std::vector<std::string_view> keywords = Split(reasons);
  PrinterFault want = Says(keywords, "media-empty")                         ? PrinterFault::OutOfPaper
                     : Says(keywords, "offline") || state == kStopped ? PrinterFault::Timeout
                                                                      : PrinterFault::None;
  if (result.fault != want) {
    Broken("state %d with the reasons \"%s\" gives fault %d, not %d", state, shown.c_str(),
           static_cast<int>(result.fault), static_cast<int>(want));
  }
  // In any order: the last keyword first.
  std::vector<std::string_view> turned(keywords.begin() + 1, keywords.end());
  turned.push_back(keywords.front());
  PrinterResult other = FaultOfState(true, state, Join(turned));
  if (other.fault != result.fault) Broken("the reasons \"%s\" in another order give another fault", shown.c_str());
  // No keyword is one with a prefix: only the state counts.
  PrinterResult prefixed = FaultOfState(true, state, Join(keywords, "x-"));
  PrinterFault byState = state == kStopped ? PrinterFault::Timeout : PrinterFault::None;
  if (prefixed.fault != byState) {
    Broken("state %d with the reasons \"%s\", each made another keyword, gives fault %d", state,
           Join(keywords, "x-").c_str(), static_cast<int>(prefixed.fault));
  }
  // Out of paper, whatever else.
  for (std::string_view paper : {"media-empty", "media-empty-error", "media-empty-warning", "media-empty-report"}) {
    std::vector<std::string_view> with = keywords;
    with.insert(with.begin() + static_cast<std::ptrdiff_t>(with.size() / 2), paper);
    if (FaultOfState(true, state, Join(with)).fault != PrinterFault::OutOfPaper) {
      Broken("\"%s\" does not say out of paper", Join(with).c_str());
    }
  }
  if (result.fault != PrinterFault::OutOfPaper) {
    std::vector<std::string_view> with = keywords;
    with.push_back("offline-report");
    if (FaultOfState(true, state, Join(with)).fault != PrinterFault::Timeout) {
      Broken("\"%s\" does not say the printer is not ready", Join(with).c_str());
    }
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  if (size < 5) return 0;
  int status = static_cast<int>(static_cast<std::uint32_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                                static_cast<std::uint32_t>(data[3]) << 24);
  bool accepting = data[4] & 1;
  bool sending = data[4] & 2;
  std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
  std::size_t nul = rest.find('\0');
  std::string stateText(rest.substr(0, nul));
  std::string_view reasons = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);

  PrinterResult byStatus = FaultOfStatus(status, sending);
  CheckWire(byStatus, "a status");
  if (byStatus.error != status) Broken("status %d reported as %d", status, byStatus.error);
  if (sending && byStatus.fault != PrinterFault::Fault) Broken("status %d while sending is not a broken job", status);
  PrinterResult handOver = FaultOfHandOver(status);
  CheckWire(handOver, "a hand-over");
  if (handOver.error != status) Broken("status %d at the hand-over reported as %d", status, handOver.error);

  int state = PrinterState(stateText.c_str());
  if (state != StateOf(stateText)) Broken("printer-state \"%s\" read as %d", stateText.c_str(), state);
  if (PrinterState(nullptr) != 0) Broken("no printer-state read as %d", PrinterState(nullptr));
  CheckState(accepting, state, reasons);
  return 0;
}
