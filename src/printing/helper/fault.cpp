/*
 * Sorts IPP statuses and printer-state options into PrinterFault kinds, keeping no state between
 * calls. FaultOfHandOver only decides the sending flag and leaves the mapping to FaultOfStatus,
 * while PrinterState turns option text into the number FaultOfState tests.
 */
#include "printing/helper/fault.h"

#include <cups/ipp.h>

#include <charconv>
#include <cstring>

namespace zavelo::printing::helper {

namespace {

// A reason keyword without its severity: "media-empty-error" is "media-empty".
std::string_view BaseOf(std::string_view reason) {
  for (std::string_view suffix : {"-report", "-warning", "-error"}) {
    if (reason.ends_with(suffix)) return reason.substr(0, reason.size() - suffix.size());
  }
  return reason;
}

// Tries the keywords in turn: in "none,media-empty-error" the second is cut to "media-empty" and
// matches.
bool HasReason(std::string_view reasons, std::string_view wanted) {
  while (!reasons.empty()) {
    std::size_t comma = reasons.find(',');
    if (BaseOf(reasons.substr(0, comma)) == wanted) return true;
    // Without this stop after the last keyword, npos + 1 would wrap to 0, remove nothing and loop
    // for ever.
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

PrinterResult FaultOfStatus(int status, bool sending) {
  // Comes before the switch, so that even NOT_FOUND is Fault here, not Unavailable.
  if (sending) return {PrinterFault::Fault, status};
  switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
      return {PrinterFault::Unavailable, status};
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return {PrinterFault::PermissionDenied, status};
    case IPP_STATUS_ERROR_JOB_CANCELED:
      return {PrinterFault::Fault, status};
    default:
      return {PrinterFault::Other, status};
  }
}

PrinterResult FaultOfHandOver(int status) {
  // INTERNAL thus becomes Fault rather than Other; FORBIDDEN leaves broke false and stays
  // PermissionDenied.
  bool broke = status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
  return FaultOfStatus(status, broke);
}

// Out of paper says more than stopped, so it goes first.
PrinterResult FaultOfState(bool accepting, int state, std::string_view reasons) {
  if (!accepting) return {PrinterFault::Unavailable, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS};
  if (HasReason(reasons, "media-empty")) return {PrinterFault::OutOfPaper, 0};
  // A state of 0, from a missing or unreadable option, does not count as stopped.
  if (state == IPP_PSTATE_STOPPED || HasReason(reasons, "offline")) return {PrinterFault::Timeout, 0};
  return {};
}

// Not atoi: the print system's text is not trusted to be a number that fits.
int PrinterState(const char* text) {
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  int state = 0;
  auto [last, error] = std::from_chars(text, end, state);
  // The whole text has to parse: "5" gives 5, while "5x" and an empty text give 0.
  return error == std::errc() && last == end ? state : 0;
}

}  // namespace zavelo::printing::helper
