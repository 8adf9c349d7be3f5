// How the print system's answers become the faults the browser reports.
#pragma once

#include <optional>
#include <string_view>

#include "printing/protocol.h"

namespace zavelo::print {

struct Fault {
  FaultKind kind;
  int status;  // the print system's status code; 0 when the fault is a state
};

// A request that failed with an IPP status code. Once a job is being sent,
// any failure has lost it.
Fault FaultOfStatus(int status, bool sending);

// A request that failed while the job was being handed over, before the
// print system took it: its refusal of the job keeps its own kind, but a
// connection that broke (the library's own statuses for a request that got
// no answer) has lost the job.
Fault FaultOfHandOver(int status);

// A destination that cannot take a job now by its own state: not accepting
// jobs (given the status a new job would get), or, by its printer-state and
// printer-state-reasons (comma-separated), not ready; none if it can.
std::optional<Fault> FaultOfState(bool accepting, int state, std::string_view reasons);

}  // namespace zavelo::print
