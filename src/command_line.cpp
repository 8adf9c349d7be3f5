/*
 * Decides whether the arguments ask for a text and an exit instead of a session. HandleCommandLine
 * turns argc and argv into a span without the program's name, ReadCommandLine judges that span
 * without writing anything, and Write puts the resulting texts on their streams.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef ZAVELO_VERSION
#error "ZAVELO_VERSION is the program's version; the build sets it"
#endif

namespace zavelo {
namespace {

constexpr std::string_view kUsageLine = "Usage: zavelo [--help | --version]\n";

constexpr std::string_view kHelp =
    "A recipe browser for the text console: a main menu of twenty dessert\n"
    "recipes, each shown one screen page at a time. It takes no other arguments.\n"
    "\n"
    "  At the menu, type a recipe's number and ENTER; QUIT ends the program.\n"
    "  ENTER shows the next page; at a recipe's end, an empty reply goes back.\n"
    "  Ctrl+\\ breaks, Ctrl+S pauses, Ctrl+P echoes the screen to the printer.\n"
    "\n"
    "The line editor's keys, redirection and the printer: man zavelo\n";

constexpr int kUsageError = 2;

// An argument as it is shown back: control characters would act on the
// terminal that shows the message, so each stands as '?'.
std::string Shown(std::string_view arg) {
  std::string shown(arg);
  for (char& c : shown) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as below
    // 0x20, so UTF-8 letters pass unchanged.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

bool Write(std::FILE* stream, const std::string& text) {
  if (text.empty()) return true;
  bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // fwrite may only fill the buffer, so a full disk can first show in fflush. The flush stands
  // first in the expression so that it runs even after a short write.
  return std::fflush(stream) == 0 && written;
}

}  // namespace

std::optional<CommandLineAnswer> ReadCommandLine(std::span<const char* const> args) {
  if (args.empty()) return std::nullopt;
  for (std::string_view arg : args) {
    if (arg != "--help" && arg != "--version") {
      return CommandLineAnswer{kUsageError, "",
                               "zavelo: unknown argument '" + Shown(arg) + "'\n" + std::string(kUsageLine)};
    }
  }
  // With the whole list checked, the first argument alone picks the text: --version --help prints
  // just the version.
  if (std::string_view(args.front()) == "--version") {
    return CommandLineAnswer{0, "zavelo " ZAVELO_VERSION "\n", ""};
  }
  return CommandLineAnswer{0, std::string(kUsageLine) + std::string(kHelp), ""};
}

std::optional<int> HandleCommandLine(int argc, const char* const* argv) {
  std::span<const char* const> args;
  // argc can be 0, which leaves the span empty like a bare program name does; one argument gives
  // argc 2 and a span of one.
  if (argc > 1) args = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
  std::optional<CommandLineAnswer> answer = ReadCommandLine(args);
  if (!answer) return std::nullopt;
  // A refused argument has no text for standard output, so Write returns true at once and the
  // status stays 2.
  if (!Write(stdout, answer->out)) {
    std::fprintf(stderr, "zavelo: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  Write(stderr, answer->err);
  return answer->status;
}

}  // namespace zavelo
