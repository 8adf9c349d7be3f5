#include "platform/linux/job_control.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zavelo::platform {

namespace {

// The parent of pid, from /proc; 0 when it cannot be read.
pid_t ParentOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(file, stat);
  std::size_t afterName = stat.rfind(')');  // the name may hold anything
  if (afterName == std::string::npos) return 0;
  std::istringstream fields(stat.substr(afterName + 1));
  char state;
  pid_t parent = 0;
  fields >> state >> parent;
  return parent;
}

}  // namespace

bool ForegroundJob(int fd) { return tcgetpgrp(fd) == getpgrp(); }

bool StopWouldHold() {
  pid_t group = getpgrp();
  pid_t ancestor = getppid();
  while (ancestor > 1 && getpgid(ancestor) == group) ancestor = ParentOf(ancestor);
  return ancestor > 1 && getsid(ancestor) == getsid(0);
}

}  // namespace zavelo::platform
