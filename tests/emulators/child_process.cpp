/*
 * Starts programs with fork and exec and collects their wait status. Start serves both ways in:
 * ChildProcess returns at once and leaves the program running until Stop, while RunToEnd gathers
 * its output and blocks until it ends or the deadline passes. Both signal the negative process id,
 * which reaches the whole group that Start sets up.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zavelo::emulators {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Merged(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string line = *entry;
    // The name keeps its "=", so an override "PATH=/x" replaces PATH but not an entry such as
    // PATHS=.
    std::string name = line.substr(0, line.find('=') + 1);
    bool replaced = false;
    for (const std::string& override : overrides) replaced |= override.rfind(name, 0) == 0;
    if (!replaced) merged.push_back(line);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers lead into texts, which must stay alive and unchanged until the exec.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Forks and execs; the child's standard output goes to outputFd if it is
// not -1. Everything the child needs is prepared before the fork.
pid_t Start(const Launch& launch, int outputFd) {
  std::vector<std::string> argv = launch.argv;
  std::vector<std::string> environment = Merged(launch.environment);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(environment);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid > 0) {
    setpgid(pid, pid);  // also here: the caller may signal the group at once
    return pid;
  }
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // A parent that died before the prctl call would send no signal, so the child checks that it
  // still has the same parent.
  if (getppid() != parent) _exit(127);
  // Copies above the standard descriptors first: the test binary may have
  // some of them closed, so a source could sit where another goes.
  auto above = [](int fd) { return fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 10); };
  int null = above(open("/dev/null", O_RDWR));
  int log = launch.logFile.empty()
                ? null
                : above(open(launch.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
  int output = outputFd >= 0 ? above(outputFd) : log;
  int keep = above(launch.keepAs3);
  // Ends with _exit, so that the buffers and exit handlers copied from the parent are not run a
  // second time.
  if (null < 0 || log < 0 || output < 0 || (launch.keepAs3 >= 0 && keep < 0)) _exit(126);
  dup2(null, 0);
  dup2(output, 1);
  dup2(log, 2);
  if (keep >= 0) dup2(keep, 3);
  // Also closes descriptors inherited from the test binary, which could otherwise hold another
  // child's pipe open.
  close_range(keep >= 0 ? 4 : 3, ~0U, 0);
  execvpe(args[0], args.data(), env.data());
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) : pid_(Start(launch, -1)) {}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Running() {
  if (status_) return false;
  int status = 0;
  // A child can be reaped only once, so its status is kept and later calls no longer ask about a
  // process id that may have been reused.
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

void ChildProcess::Stop() {
  if (!Running()) return;
  kill(-pid_, SIGTERM);
  auto end = Clock::now() + std::chrono::seconds(3);
  while (Running() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!Running()) return;
  // Running has just found the child not yet reaped, so its process id cannot belong to another
  // process.
  kill(-pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  status_ = status;
}

Finished RunToEnd(const Launch& launch, std::chrono::milliseconds deadline) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_t pid = Start(launch, pipeFds[1]);
  close(pipeFds[1]);
  Finished finished;
  auto end = Clock::now() + deadline;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd readable{pipeFds[0], POLLIN, 0};
    // Each poll gets only the time left: with a deadline of 1000 ms and 300 ms gone, it waits at
    // most 700.
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) break;
    char buffer[4096];
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) {
      finished.inTime = true;
      break;
    }
    finished.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  // The end of the output is not the end of the process: it may close its output and run on, so
  // the same deadline covers this wait too.
  while (finished.inTime && waitpid(pid, &finished.status, WNOHANG) == 0) {
    if (Clock::now() >= end) finished.inTime = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!finished.inTime) {
    kill(-pid, SIGKILL);
    waitpid(pid, &finished.status, 0);
  }
  return finished;
}

bool Installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  // For "/usr/bin:/bin" the first folder ends at 8 and the next starts at 9. That one ends at 13,
  // the length, so start becomes 14 and the loop stops.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace zavelo::emulators
