// Writing all of some bytes to a descriptor shared with other programs (a
// terminal, standard output), which one of them may have made non-blocking.
#pragma once

#include <cstddef>

namespace zavelo::platform {

// Asked between two parts of a write that had to wait: false abandons the
// rest (the terminal has been given back meanwhile, for a stop). Called
// outside any signal handler.
using KeepWriting = bool (*)();

// Async-signal-safe (without keepWriting). A descriptor that is slow to take
// the bytes is waited for, as long as it takes (waitMs negative) or up to
// waitMs in all; false once it fails or the time is up, with errno set. A
// bounded write never waits inside write: it waits in poll until the
// descriptor can take bytes, then writes no more than a terminal that can
// take any takes at once. keepWriting is for a non-blocking descriptor
// only, which takes what it can of each write; it is asked whenever the
// write has waited.
bool WriteWithin(int fd, const char* bytes, std::size_t count, int waitMs, KeepWriting keepWriting = nullptr);

}  // namespace zavelo::platform
