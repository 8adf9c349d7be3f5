// The command line, on any arguments. With none the browser runs. Otherwise
// the answer is exactly one of three: the help (the first argument is
// --help), the version (it is --version), both on standard output with
// status 0 and nothing on standard error, when every argument is one of the
// two; or, when any is not, a refusal with status 2, nothing on standard
// output, and on standard error one line naming the first unknown argument,
// each control character in it shown as '?', then the usage line.
//
// Input: the arguments, each ended by a NUL (the last may be unended); an
// empty input is no argument at all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "fuzz_support.h"

namespace zavelo::fuzz {
namespace {

bool Known(std::string_view arg) { return arg == "--help" || arg == "--version"; }

std::string Escaped(std::string_view text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  return shown;
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  using zavelo::CommandLineAnswer;
  std::vector<std::string> args;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    std::size_t nul = rest.find('\0');
    args.emplace_back(rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::optional<CommandLineAnswer> answer = zavelo::ReadCommandLine(argv);

  if (args.empty()) {
    if (answer) Broken("no argument, and the browser does not run");
    return 0;
  }
  if (!answer) Broken("arguments given, and the browser runs");
  // What an argument is is its text up to its NUL, as the program gets it.
  const std::string* unknown = nullptr;
  for (const std::string& arg : args) {
    if (!Known(arg)) {
      unknown = &arg;
      break;
    }
  }
  if (unknown == nullptr) {
    const char* asked = std::string_view(args.front()) == "--help" ? "help" : "version";
    if (answer->status != 0 || !answer->err.empty() || answer->out.empty()) {
      Broken("%s answered with status %d, %zu bytes out, %zu bytes err", asked, answer->status,
             answer->out.size(), answer->err.size());
    }
    std::vector<const char*> alone{args.front().c_str()};
    std::optional<CommandLineAnswer> first = zavelo::ReadCommandLine(alone);
    if (!first || !(*first == *answer)) Broken("the %s answer depends on the arguments after the first", asked);
    bool isVersion = answer->out.starts_with("zavelo ") && answer->out.find('\n') == answer->out.size() - 1;
    bool isHelp = answer->out.starts_with("Usage: zavelo ");
    if (asked[0] == 'h' ? !isHelp : !isVersion) Broken("the %s answer is \"%s\"", asked, Escaped(answer->out).c_str());
    return 0;
  }
  std::string shown;
  for (char c : *unknown) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  std::string head = "zavelo: unknown argument '" + shown + "'\n";
  if (answer->status != 2 || !answer->out.empty() || !answer->err.starts_with(head) ||
      answer->err.find('\n', head.size()) != answer->err.size() - 1 ||
      !answer->err.substr(head.size()).starts_with("Usage: zavelo ")) {
    Broken("unknown argument \"%s\" answered with status %d, out \"%s\", err \"%s\"", Escaped(*unknown).c_str(),
           answer->status, Escaped(answer->out).c_str(), Escaped(answer->err).c_str());
  }
  return 0;
}
