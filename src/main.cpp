// zavelo: a recipe browser for the text console.
#include <cstdio>
#include <exception>
#include <new>

#include "browser/program.h"
#include "catalogue/catalogue.h"
#include "command_line.h"
#include "platform/linux/linux_platform.h"

int main(int argc, char** argv) {
  if (std::optional<int> status = zavelo::HandleCommandLine(argc, argv)) return *status;
  // Written with fputs: printf takes more of a small stack than the rest
  // of this path.
  if (std::optional<std::string> problem = zavelo::platform::StackProblem()) {
    std::fputs((*problem + "\n").c_str(), stderr);
    return 1;
  }
  try {
    zavelo::platform::LinuxPlatform platform;
    if (std::optional<std::string> problem = platform.Start()) {
      std::fprintf(stderr, "%s\n", problem->c_str());
      return 1;
    }
    return zavelo::browser::RunProgram(platform, zavelo::catalogue::Catalogue());
  } catch (const std::bad_alloc&) {
    // The platform has given the terminal back by now.
    std::fputs("zavelo: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zavelo: %s\n", error.what());
  }
  return 1;
}
