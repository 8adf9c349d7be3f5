// What the browser and its print helper say to each other, over the one
// socket that is the helper's standard input and output.
//
// The helper is started for one job, with the destination's name as its
// only argument (empty for the print system's default). It checks that the
// destination can take a job and answers "ready", or a fault. Then:
//
//   browser: "line <n>\n" and n bytes   text for the job, as it was echoed
//   browser: "print <n>\n" and n bytes  the job's title: print it
//   helper:  "printed\n"                the print system has the job
//   helper:  "fault <kind> <hhhh>\n"    it cannot: what kind of fault, and
//                                       the print system's status in hex
//
// Only "print" prints. If the socket closes before it (the browser ended,
// however it ended), the helper drops the job and exits.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zavelo::print {

inline constexpr std::string_view kLine = "line";
inline constexpr std::string_view kPrint = "print";
inline constexpr std::string_view kReady = "ready";
inline constexpr std::string_view kPrinted = "printed";
inline constexpr std::string_view kFault = "fault";

// The kinds of fault, by the message the browser reports for each.
enum class FaultKind {
  Timeout,      // "Device timeout": stopped, or offline
  OutOfPaper,   // "Out of paper"
  Fault,        // "Device fault": the job broke while it was sent
  Unavailable,  // "Device unavailable": no print system, no such destination, not accepting
  Denied,       // "Permission denied"
  Other,        // "Device I/O error"
};

inline constexpr std::array<std::string_view, 6> kFaultKindNames = {
    "timeout", "paper", "fault", "unavailable", "denied", "other",
};

inline std::string_view NameOf(FaultKind kind) {
  return kFaultKindNames[static_cast<std::size_t>(kind)];
}

// Longest text the browser sends in one message: more is a broken conversation.
inline constexpr std::size_t kMaxMessage = 64 * 1024;

}  // namespace zavelo::print
