// Writing all of some bytes to a descriptor shared with other programs (a
// terminal, standard output), which one of them may have made non-blocking.
#pragma once

#include <cstddef>

namespace zavelo::platform {

// Async-signal-safe. A descriptor that is slow to take the bytes is waited
// for, as long as it takes (waitMs negative) or up to waitMs in all; false
// once it fails or the time is up, with errno set. A bounded write never
// waits inside write: it waits in poll until the descriptor can take bytes,
// then writes no more than a terminal that can take any takes at once.
bool WriteWithin(int fd, const char* bytes, std::size_t count, int waitMs);

}  // namespace zavelo::platform
