/*
 * Answers each question by reading /proc anew, keeping nothing between calls. The line in stat
 * gives the state, parent and groups, and is split in one place, from which callers pick by index;
 * syscall then tells a wait for input from other sleeps. A process can end between two reads, so a
 * file that cannot be read becomes empty text, and that in turn becomes Gone, -1 or no match.
 */
#include "proc.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace zavelo::explore {

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fields of /proc/PID/stat after the name: state, parent, group,
// session, terminal, the terminal's foreground group...
std::vector<std::string> StatFields(pid_t pid) {
  std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  // The name stands in parentheses and may itself hold spaces or a ')', so the split starts after
  // the last one: "7 (a) b) S 1 7" gives S, 1, 7.
  std::size_t name = stat.rfind(')');
  std::vector<std::string> fields;
  if (name == std::string::npos) return fields;
  std::istringstream rest(stat.substr(name + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

pid_t Field(pid_t pid, std::size_t index) {
  std::vector<std::string> fields = StatFields(pid);
  return index < fields.size() ? static_cast<pid_t>(std::stol(fields[index])) : -1;
}

// The calls a thread waits in for something to arrive, a lock or a
// condition among them; not a sleep for a time.
bool WaitsForInput(long call) {
  switch (call) {
    case SYS_read:
    case SYS_futex:
    case SYS_rt_sigsuspend:
    case SYS_rt_sigtimedwait:
    case SYS_poll:
    case SYS_ppoll:
    case SYS_select:
    case SYS_pselect6:
    case SYS_epoll_wait:
    case SYS_epoll_pwait:
#ifdef SYS_epoll_pwait2
    case SYS_epoll_pwait2:
#endif
      return true;
    default: return false;
  }
}

}  // namespace

Activity ActivityOf(pid_t pid) {
  std::vector<std::string> fields = StatFields(pid);
  // A zombie keeps its /proc entry until its parent reaps it, so its state has to count as gone
  // too.
  if (fields.empty() || fields[0] == "Z" || fields[0] == "X") return Activity::Gone;
  if (fields[0] == "T" || fields[0] == "t") return Activity::Stopped;
  if (fields[0] != "S") return Activity::Busy;
  std::istringstream call(ReadAll("/proc/" + std::to_string(pid) + "/syscall"));
  std::string number;
  // An unreadable file leaves number empty and falls to Waiting; only the word "running" means
  // Busy here.
  if (!(call >> number) || number == "running") return number == "running" ? Activity::Busy : Activity::Waiting;
  // A thread blocked outside any call shows -1; the '-' sends it to Waiting before WaitsForInput
  // sees it.
  if (number.find_first_not_of("0123456789") != std::string::npos) return Activity::Waiting;
  return WaitsForInput(std::stol(number)) ? Activity::Waiting : Activity::Busy;
}

pid_t ParentOf(pid_t pid) { return Field(pid, 1); }
pid_t GroupOf(pid_t pid) { return Field(pid, 2); }
pid_t TerminalGroupOf(pid_t pid) { return Field(pid, 5); }

std::string ProcLink(pid_t pid, const std::string& name) {
  char target[4096];
  std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  // readlink adds no NUL, so the string is built from the returned length.
  ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

std::vector<pid_t> ProcessesWith(const std::string& name, const std::string& entry) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    std::string pid = process.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string comm = ReadAll(process.path() / "comm");
    // The kernel ends comm with a newline and cuts the name to 15 characters, so a longer name
    // matches nothing.
    if (comm != name + "\n") continue;
    // Each entry ends in a NUL; one put first makes every entry's start one.
    std::string environment = std::string(1, '\0') + ReadAll(process.path() / "environ");
    // With a NUL on both sides, "A=1" matches neither "BA=1" nor "A=12".
    std::string wanted = std::string(1, '\0') + entry + '\0';
    if (environment.find(wanted) != std::string::npos) found.push_back(std::stoi(pid));
  }
  return found;
}

}  // namespace zavelo::explore
