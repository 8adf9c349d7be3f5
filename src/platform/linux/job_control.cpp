#include "platform/linux/job_control.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string>

namespace zavelo::platform {

namespace {

// The parent of pid, from the fourth field of /proc/PID/stat; 0 when it
// cannot be read.
pid_t ParentOf(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char stat[512];
  ssize_t length = read(fd, stat, sizeof stat - 1);
  close(fd);
  if (length <= 0) return 0;
  stat[length] = '\0';
  const char* afterName = std::strrchr(stat, ')');  // the name may hold anything
  if (afterName == nullptr || afterName + 4 >= stat + length) return 0;
  const char* parent = afterName + 4;  // past ") S "
  pid_t value = 0;
  std::from_chars(parent, stat + length, value);
  return value;
}

}  // namespace

bool ForegroundJob(int fd) { return tcgetpgrp(fd) == getpgrp(); }

bool InBackground(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group >= 0 && group != getpgrp();
}

bool StopWouldHold() {
  pid_t group = getpgrp();
  pid_t ancestor = getppid();
  while (ancestor > 1 && getpgid(ancestor) == group) ancestor = ParentOf(ancestor);
  return ancestor > 1 && getsid(ancestor) == getsid(0);
}

}  // namespace zavelo::platform
