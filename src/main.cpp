// zavelo: a recipe browser for the text console.
#include <cstdio>

#include "browser/program.h"
#include "catalogue/catalogue.h"
#include "command_line.h"
#include "platform/linux/linux_platform.h"

int main(int argc, char** argv) {
  if (std::optional<int> status = zavelo::HandleCommandLine(argc, argv)) return *status;
  zavelo::platform::LinuxPlatform platform;
  if (std::optional<std::string> problem = platform.SizeProblem()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  return zavelo::browser::RunProgram(platform, zavelo::catalogue::Catalogue());
}
