// Writing every byte to one of printing's own descriptors: the printer
// device, and the socket between the program and its print helper, on both
// of its ends. The terminal has a loop of its own (platform/linux/
// write_within.h), which waits as long as the terminal needs.
#pragma once

#include <cstddef>
#include <string_view>

namespace zavelo::printing {

// Writes bytes to fd until all are written or a write fails, and never
// waits for fd: a non-blocking one that takes no more for now fails with
// EAGAIN. Returns how many bytes were written; when that is fewer than all,
// errno says why (EIO for a write that took nothing).
std::size_t WriteAll(int fd, std::string_view bytes);

}  // namespace zavelo::printing
