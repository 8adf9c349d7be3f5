// How the print system's answers become the faults the program reports.
// Each is a PrinterResult whose error is the print system's status code, 0
// when the fault is the destination's own state.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace zavelo::printing::helper {

using platform::PrinterFault;
using platform::PrinterResult;

// A request that failed with an IPP status code. Once a job is being sent,
// any failure has lost it.
PrinterResult FaultOfStatus(int status, bool sending);

// A request that failed while the job was being handed over, before the
// print system took it: its refusal of the job keeps its own kind, but a
// connection that broke (the library's own statuses for a request that got
// no answer) has lost the job.
PrinterResult FaultOfHandOver(int status);

// A destination that cannot take a job now by its own state: not accepting
// jobs (given the status a new job would get), or, by its printer-state and
// printer-state-reasons (comma-separated), not ready; no fault (None) if it
// can.
PrinterResult FaultOfState(bool accepting, int state, std::string_view reasons);

// The number a printer-state option holds (3 idle, 4 processing, 5
// stopped); 0 for none, or for text that is not a number an int holds.
int PrinterState(const char* text);

}  // namespace zavelo::printing::helper
