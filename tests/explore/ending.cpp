#include "ending.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <atomic>
#include <exception>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zavelo::explore {

namespace {

int gSignalPipe[2] = {-1, -1};
std::atomic<bool> gEnding{false};
std::shared_mutex gStarting;

[[noreturn]] void WaitForTheEnd() {
  for (;;) pause();
}

std::mutex& FoldersLock() {
  static std::mutex lock;
  return lock;
}
std::set<std::string>& Folders() {
  static std::set<std::string> folders;
  return folders;
}

// Only a write: the watcher thread does the rest.
void OnSignal(int signo) {
  unsigned char byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] ssize_t ignored = write(gSignalPipe[1], &byte, 1);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The explorer's tmux servers are named after its process id.
std::string TmuxMarker() { return "zavelo-e2e-" + std::to_string(getpid()) + "-"; }

// What the explorer started: the processes under it, and those that left
// it: its tmux servers (which leave their parent to run on their own), the
// programs and helpers that outlived their shell (their environment leads
// to one of its folders), and everything under those.
std::vector<pid_t> Started() {
  std::vector<std::string> markers{TmuxMarker()};
  {
    std::lock_guard lock(FoldersLock());
    markers.insert(markers.end(), Folders().begin(), Folders().end());
  }
  std::map<pid_t, std::vector<pid_t>> children;
  std::vector<pid_t> roots{getpid()};
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      char* end = nullptr;
      long pid = std::strtol(entry->d_name, &end, 10);
      if (pid <= 0 || *end != '\0' || pid == getpid()) continue;
      std::string base = "/proc/" + std::string(entry->d_name);
      std::string line = ReadWhole(base + "/stat");
      // pid (comm) state ppid ...: comm may hold blanks and parentheses.
      std::size_t close = line.rfind(')');
      char state = 0;
      long parent = 0;
      if (close == std::string::npos || std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2) {
        continue;
      }
      children[static_cast<pid_t>(parent)].push_back(static_cast<pid_t>(pid));
      std::string described = ReadWhole(base + "/cmdline") + ReadWhole(base + "/environ");
      for (const std::string& marker : markers) {
        if (described.find(marker) != std::string::npos) roots.push_back(static_cast<pid_t>(pid));
      }
    }
    closedir(proc);
  }
  std::set<pid_t> found;
  std::vector<pid_t> next = roots;
  while (!next.empty()) {
    pid_t pid = next.back();
    next.pop_back();
    if (pid != getpid() && !found.insert(pid).second) continue;
    for (pid_t child : children[pid]) next.push_back(child);
  }
  return {found.begin(), found.end()};
}

// The explorer's panes keep their tmux server's socket in a folder of their
// own in /tmp, named after the explorer's process id; an older tmux keeps a
// private server's socket in its folder under TMUX_TMPDIR (or /tmp).
void RemoveTmuxSockets() {
  const char* base = std::getenv("TMUX_TMPDIR");
  std::string mine = TmuxMarker();
  std::error_code error;
  for (const std::filesystem::path& folder :
       {std::filesystem::path("/tmp"), std::filesystem::path(base != nullptr && *base != '\0' ? base : "/tmp") /
                                           ("tmux-" + std::to_string(getuid()))}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().filename().string().starts_with(mine)) std::filesystem::remove_all(entry.path(), error);
    }
  }
}

[[noreturn]] void EndEverything(int signo) {
  {
    // Seats half started finish starting, and no new one starts.
    std::unique_lock lock(gStarting);
    gEnding = true;
  }
  // Killed, not asked: a stopped program or a busy shell would not answer.
  // Rounds, because a worker may start another process meanwhile.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int quietRounds = 0; quietRounds < 3 && std::chrono::steady_clock::now() < deadline;) {
    std::vector<pid_t> left = Started();
    for (pid_t pid : left) kill(pid, SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    quietRounds = left.empty() ? quietRounds + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  RemoveTmuxSockets();
  {
    std::lock_guard lock(FoldersLock());
    std::error_code ignored;
    for (const std::string& folder : Folders()) std::filesystem::remove_all(folder, ignored);
  }
  // A worker's thread may hold the lock of standard output.
  std::string said = "explore: ended by signal " + std::to_string(signo) + ", and everything it started\n";
  [[maybe_unused]] ssize_t ignored = write(1, said.data(), said.size());
  _exit(128 + signo);
}

}  // namespace

void EndEverythingOnSignal() {
  if (pipe2(gSignalPipe, O_CLOEXEC) != 0) return;
  // The handler, unlike an ignored or blocked signal, is not inherited
  // through exec: what the explorer starts gets these signals as usual.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A worker that fails, even by an exception, once its processes are
  // gone leaves the ending to finish.
  static std::terminate_handler before = std::set_terminate([] {
    if (gEnding) WaitForTheEnd();
    before();
  });
  std::thread([] {
    unsigned char byte = 0;
    while (read(gSignalPipe[0], &byte, 1) != 1) {
    }
    EndEverything(byte);
  }).detach();
}

void RemoveOnSignal(const std::string& folder) {
  std::lock_guard lock(FoldersLock());
  Folders().insert(folder);
}

void ForgetOnSignal(const std::string& folder) {
  std::lock_guard lock(FoldersLock());
  Folders().erase(folder);
}

Starting::Starting() {
  gStarting.lock_shared();
  if (gEnding) {
    gStarting.unlock_shared();
    WaitForTheEnd();
  }
}

Starting::~Starting() { gStarting.unlock_shared(); }

bool Ending() { return gEnding; }

void AwaitEnding() {
  if (gEnding) WaitForTheEnd();
}

}  // namespace zavelo::explore
