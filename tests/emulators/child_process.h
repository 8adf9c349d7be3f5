// The programs the emulator tests start: the X server, the emulators and
// xdotool. Each runs in a process group of its own and gets SIGTERM when the
// test binary dies first, so that nothing outlives a crashed or killed run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zavelo::emulators {

struct Launch {
  std::vector<std::string> argv;
  // NAME=value entries that replace or add to the test binary's environment.
  std::vector<std::string> environment{};
  // Where standard output and standard error go; empty: /dev/null.
  std::string logFile{};
  // A descriptor the child keeps open as descriptor 3 (Xvfb's -displayfd).
  int keepAs3 = -1;
};

class ChildProcess {
 public:
  explicit ChildProcess(const Launch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // SIGTERM to its group; SIGKILL if it has not ended within a short time.
  void Stop();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct Finished {
  bool inTime = false;
  int status = -1;  // the wait status
  std::string output;
};

// Runs a short command to its end, or kills it at the deadline.
Finished RunToEnd(const Launch& launch, std::chrono::milliseconds deadline);

// Whether a program of this name is on the PATH.
bool Installed(const std::string& program);

}  // namespace zavelo::emulators
