// What a program read from the terminal and wrote to it, from a trace made
// with `strace -e read=0 -e write=1`: strace dumps the data of each such call
// in hex, sixteen bytes a line, after the line that ends the call.
#pragma once

#include <string>
#include <string_view>

namespace zavelo::emulators {

struct TracedBytes {
  std::string read;     // from standard input: the keys as the terminal sent them
  std::string written;  // to standard output: what the program drew
};

// Only whole lines count: the trace may be read while strace writes it.
TracedBytes ReadTrace(std::string_view trace);

// Bytes as text for failure messages: control bytes and ESC in hex.
std::string Printable(const std::string& bytes);

}  // namespace zavelo::emulators
