// What a program read from the terminal and wrote to it, from a trace made
// with `strace -y -e read=0 -e write=all`: strace names the file behind each
// descriptor, and dumps the data of each such call in hex, sixteen bytes a
// line, after the line that ends the call. Writes count when they go to a
// terminal, whichever descriptor they use.
#pragma once

#include <string>
#include <string_view>

namespace zavelo::emulators {

struct TracedBytes {
  std::string read;     // from standard input: the keys as the terminal sent them
  std::string written;  // to the terminal: what the program drew
};

// Only whole lines count: the trace may be read while strace writes it.
TracedBytes ReadTrace(std::string_view trace);

// Bytes as text for failure messages: control bytes and ESC in hex.
std::string Printable(const std::string& bytes);

}  // namespace zavelo::emulators
