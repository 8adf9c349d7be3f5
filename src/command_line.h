#pragma once

#include <optional>
#include <span>
#include <string>

namespace zavelo {

// What the command line asks for instead of a session: a text for standard
// output or for standard error, and the status to end with.
struct CommandLineAnswer {
  int status = 0;
  std::string out;
  std::string err;

  bool operator==(const CommandLineAnswer&) const = default;
};

// The arguments after the program's name. None: the browser runs (nullopt).
// Only --help and --version are known; the first argument decides, and any
// unknown argument is refused whatever stands before it.
std::optional<CommandLineAnswer> ReadCommandLine(std::span<const char* const> args);

// For main, before anything touches the terminal: nullopt to run the
// browser, or the status to end with once the answer is written.
std::optional<int> HandleCommandLine(int argc, const char* const* argv);

}  // namespace zavelo
