// Job control as a shell arranges it, for the suspend key and the stop.
#pragma once

namespace zavelo::platform {

// True when the terminal on fd is the program's controlling terminal and the
// program's process group is its foreground job.
bool ForegroundJob(int fd);
// True when the terminal on fd is the program's controlling terminal and
// another process group is its foreground job.
bool InBackground(int fd);

// Whether a stop would hold. The kernel discards the stop of an orphaned
// process group (none of its members has a parent in the same session
// outside the group, so no shell could continue it). Looks at the group
// members among the program's ancestors, which is where a shell stands.
bool StopWouldHold();

}  // namespace zavelo::platform
