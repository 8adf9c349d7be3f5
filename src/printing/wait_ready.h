// The one wait on a printer that takes no more for now: the printer device,
// or the print helper's socket. While it waits the screen is drawn and the
// keyboard read (PrintWait); what wakes the program besides a break does not
// end it.
#pragma once

#include <chrono>

#include "printing/printer.h"

namespace zavelo::printing {

// A printer that has not been ready by then is not ready: the print queue's
// answers and the device's room for more are given as long.
inline constexpr auto kReadyWait = std::chrono::seconds(30);

enum class Waited { Ready, TimedOut, Broken, Failed };

// Waits until fd is ready for events, the deadline passes, or the user asks
// for a break. wakeFd is what BeginPrintWait gave; on Failed, errno says why.
Waited WaitReady(int fd, short events, int wakeFd, PrintWait& wait,
                 std::chrono::steady_clock::time_point deadline);

}  // namespace zavelo::printing
