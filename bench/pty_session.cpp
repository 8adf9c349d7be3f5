/*
 * Runs a program as the child of a new pseudo-terminal and measures it from outside. Keys and
 * output pass through the master side, while CPU time and peak memory come from the child's
 * entries under /proc. The destructor kills and reaps the child, so figures must be taken before
 * then.
 */
#include "pty_session.h"

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace zavelo::bench {

PtySession::PtySession(const std::string& binary, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
}

PtySession::~PtySession() {
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  close(master_);
}

std::string PtySession::ReadUntil(std::string_view marker, std::chrono::milliseconds deadline) {
  std::string read;
  auto end = std::chrono::steady_clock::now() + deadline;
  // Only the end of the text counts: when a read brings bytes after the marker, waiting goes on.
  while (read.size() < marker.size() || read.compare(read.size() - marker.size(), marker.size(), marker) != 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[8192];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    // On Linux this read fails once the child's side is closed, so a program that ended also gives
    // "".
    if (n <= 0) return "";
    read.append(buffer, static_cast<std::size_t>(n));
  }
  return read;
}

void PtySession::Send(std::string_view bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write to the pty");
  }
}

long long PtySession::CpuNanoseconds() const {
  std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  long long total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    long long onCpu = 0;
    // A thread that ended after being listed adds nothing.
    if (stat >> onCpu) total += onCpu;
  }
  closedir(dir);
  return total;
}

long PtySession::PeakRssKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the blanks and stops at the unit: "VmHWM:  1234 kB" gives 1234.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace zavelo::bench
