// What /proc tells of a process: whether it runs, is stopped or has gone,
// whether its main thread waits for input, and its process groups.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "seat.h"

namespace zavelo::explore {

// The program's activity from its main thread: a thread asleep in a call
// that waits for input (poll, select, read, a condition and their kin)
// waits, one asleep for a time does not; where the call cannot be read,
// asleep is taken as waiting.
Activity ActivityOf(pid_t pid);

// The process group, and the terminal's foreground group, of pid; -1 when
// it cannot be read.
pid_t GroupOf(pid_t pid);
pid_t TerminalGroupOf(pid_t pid);

// The parent of pid; -1 when it cannot be read.
pid_t ParentOf(pid_t pid);

// Where the link /proc/PID/<name> leads, or empty.
std::string ProcLink(pid_t pid, const std::string& name);

// The processes named name (as /proc/PID/comm has it) whose environment
// holds the entry variable=value.
std::vector<pid_t> ProcessesWith(const std::string& name, const std::string& entry);

}  // namespace zavelo::explore
