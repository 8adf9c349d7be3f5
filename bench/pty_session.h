// The real program on a pseudo-terminal of its own, for the figures that
// only a whole process shows: bytes written, time, CPU, memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace zavelo::bench {

class PtySession {
 public:
  PtySession(const std::string& binary, int rows = 25, int columns = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until what was read ends with marker; what was read, or "" after
  // the deadline.
  std::string ReadUntil(std::string_view marker,
                        std::chrono::milliseconds deadline = std::chrono::seconds(5));
  void Send(std::string_view bytes);
  pid_t pid() const { return pid_; }

  // CPU time of all the process's threads so far, in nanoseconds.
  long long CpuNanoseconds() const;
  // The most memory the process has had resident, in kilobytes.
  long PeakRssKb() const;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

// The marker that ends each frame the browser draws before it waits for a
// reply: the cursor shown again.
inline constexpr std::string_view kCursorShown = "\x1b[?25h";

}  // namespace zavelo::bench
