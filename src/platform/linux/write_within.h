// Writing all of some bytes to a descriptor shared with other programs (a
// terminal, standard output), which one of them may have made non-blocking.
#pragma once

#include <cstddef>

namespace zavelo::platform {

// Asked between two parts of a write that had to wait: false abandons the
// rest (the terminal has been given back meanwhile, for a stop, or a signal
// is ending the process). Called outside any signal handler.
using KeepWriting = bool (*)();

// Async-signal-safe (without keepWriting). A descriptor that is slow to take
// the bytes is waited for, as long as it takes (waitMs negative) or up to
// waitMs in all; false once it fails or the time is up, with errno set. A
// bounded or abandonable write on a blocking descriptor never waits inside
// write: it waits in poll until the descriptor can take bytes, then writes
// no more than a terminal that can take any takes at once; a non-blocking
// one (nonBlocking) takes what it can of each write. keepWriting is asked
// whenever the write has waited, and at least every 100 ms of a wait.
bool WriteWithin(int fd, const char* bytes, std::size_t count, int waitMs, KeepWriting keepWriting = nullptr,
                 bool nonBlocking = false);

}  // namespace zavelo::platform
