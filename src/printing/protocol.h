// What the program and its print helper say to each other, over the one
// socket that is the helper's standard input and output. Both sides are
// built from this header.
//
// The helper is started for one job, with the destination's name as its
// only argument (empty for the print system's default). It checks that the
// destination can take a job and answers "ready", or a fault. Then:
//
//   program: "line <n>\n" and n bytes   text for the job, as it was echoed
//   program: "print <n>\n" and n bytes  the job's title: print it
//   helper:  "printed\n"                the print system has the job
//   helper:  "fault <name> <hhhh>\n"    it cannot: the fault by its name
//                                       below, and the print system's
//                                       status in hex
//
// Only "print" prints. If the socket closes before it (the program ended,
// however it ended), the helper drops the job and exits.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace zavelo::printing {

using platform::PrinterFault;

inline constexpr std::string_view kLine = "line";
inline constexpr std::string_view kPrint = "print";
inline constexpr std::string_view kReady = "ready";
inline constexpr std::string_view kPrinted = "printed";
inline constexpr std::string_view kFault = "fault";

// Longest text the program sends in one message: more is a broken conversation.
inline constexpr std::size_t kMaxMessage = 64 * 1024;

// A fault the helper reports, and its name on the wire. Each name is tied to
// the fault it stands for, not to a place in a list or to the enum's order.
struct WireFault {
  PrinterFault fault;
  std::string_view name;
};

inline constexpr std::array kWireFaults{
    WireFault{PrinterFault::Timeout, "timeout"},          // the destination is stopped, or offline
    WireFault{PrinterFault::OutOfPaper, "paper"},         // it reports media-empty
    WireFault{PrinterFault::Fault, "fault"},              // the job broke while it was handed over
    WireFault{PrinterFault::Unavailable, "unavailable"},  // no print system, no such destination, not accepting
    WireFault{PrinterFault::PermissionDenied, "denied"},  // the print system refuses the user
    WireFault{PrinterFault::Other, "other"},              // anything else
};

// The fault's name on the wire; empty for one that never leaves the program.
constexpr std::string_view WireName(PrinterFault fault) {
  for (const WireFault& wire : kWireFaults) {
    if (wire.fault == fault) return wire.name;
  }
  return {};
}

// The fault a name on the wire stands for; none for a name the helper never sends.
constexpr std::optional<PrinterFault> WireFaultNamed(std::string_view name) {
  for (const WireFault& wire : kWireFaults) {
    if (wire.name == name) return wire.fault;
  }
  return std::nullopt;
}

namespace wire_check {

constexpr std::size_t NamesOf(PrinterFault fault) {
  return static_cast<std::size_t>(std::ranges::count(kWireFaults, fault, &WireFault::fault));
}

constexpr bool NamesAreDistinct() {
  for (const WireFault& wire : kWireFaults) {
    if (wire.name.empty() || std::ranges::count(kWireFaults, wire.name, &WireFault::name) != 1) return false;
  }
  return true;
}

// Checked when this is compiled, never called: every fault has exactly one
// name on the wire, or none if it never leaves the program. The switch has
// to name each fault (with -Werror the compiler stops at one it leaves
// out), so a fault added to PrinterFault is given its place here first.
constexpr void EveryFaultHasItsName(PrinterFault fault) {
  switch (fault) {
    case PrinterFault::None: static_assert(NamesOf(PrinterFault::None) == 0); break;
    case PrinterFault::Interrupted: static_assert(NamesOf(PrinterFault::Interrupted) == 0); break;
    case PrinterFault::Timeout: static_assert(NamesOf(PrinterFault::Timeout) == 1); break;
    case PrinterFault::OutOfPaper: static_assert(NamesOf(PrinterFault::OutOfPaper) == 1); break;
    case PrinterFault::Fault: static_assert(NamesOf(PrinterFault::Fault) == 1); break;
    case PrinterFault::Unavailable: static_assert(NamesOf(PrinterFault::Unavailable) == 1); break;
    case PrinterFault::PermissionDenied: static_assert(NamesOf(PrinterFault::PermissionDenied) == 1); break;
    case PrinterFault::Other: static_assert(NamesOf(PrinterFault::Other) == 1); break;
  }
}

static_assert(NamesAreDistinct(), "two faults share a name on the wire, or one has none");

}  // namespace wire_check

}  // namespace zavelo::printing
