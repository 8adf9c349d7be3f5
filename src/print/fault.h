// How the print system's answers become the faults the browser reports.
#pragma once

#include <optional>
#include <string_view>

#include "print/protocol.h"

namespace zavelo::print {

struct Fault {
  FaultKind kind;
  int status;  // the print system's status code; 0 when the fault is a state
};

// A request that failed with an IPP status code. Once a job is being sent,
// any failure has lost it.
Fault FaultOfStatus(int status, bool sending);

// A destination that cannot take a job now by its own state: not accepting
// jobs (given the status a new job would get), or, by its printer-state and
// printer-state-reasons (comma-separated), not ready; none if it can.
std::optional<Fault> FaultOfState(bool accepting, int state, std::string_view reasons);

}  // namespace zavelo::print
