// A program on a pseudo-terminal of its own, for tests and benchmarks that
// need exact bytes and timing: what it writes, when, its exit, its signals,
// and the terminal's settings before and after.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavelo::testing {

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  // Files for the standard descriptors; empty: the terminal.
  std::string stdinFile{};
  std::string stdoutFile{};
  // A descriptor for standard output instead (the caller keeps it open).
  int stdoutFd = -1;
  std::string stderrFile{};
  // Run as this user and group instead (0: as we are).
  uid_t user = 0;
  // Keys may still be sent after the program has ended. The terminal as
  // found has echo off, so that they come back from no one, and NOFLSH, so
  // that a Ctrl+C or Ctrl+Z among them does not make the terminal discard
  // the program's last output (its restore among it) before this side has
  // read it, as the terminal's signal characters otherwise do.
  bool keysAfterEnd = false;
  // The terminal is not the program's controlling terminal: it is in a
  // session of its own, as under setsid, and gets no SIGHUP when it hangs up.
  bool controlling = true;
  // The terminal's description shared with the program is non-blocking, as
  // another program sharing it may leave it.
  bool nonBlocking = false;
};

class PtyProcess {
 public:
  explicit PtyProcess(std::vector<std::string> argv, PtyOptions options = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void Send(std::string_view bytes);
  // Reads until condition(all output so far) holds or the deadline passes.
  bool ReadUntil(const std::function<bool(const std::string&)>& condition,
                 std::chrono::milliseconds deadline = std::chrono::seconds(5));
  // Reads until what was read since the call ends with marker.
  bool ReadUntilEnds(std::string_view marker,
                     std::chrono::milliseconds deadline = std::chrono::seconds(5));
  // Everything the program wrote to the terminal so far.
  const std::string& output() const { return output_; }

  // Waits for the end, reading what is left; the wait status, or none.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = std::chrono::seconds(5));
  bool Exited() const { return status_.has_value(); }
  void Signal(int signo) const;
  pid_t pid() const { return pid_; }

  // The terminal's settings as the program found them, and as they are now.
  const termios& settingsAtStart() const { return atStart_; }
  termios SettingsNow() const;
  bool SettingsAsFound() const;
  void Resize(int rows, int columns);
  // Stops or restarts the terminal's output, as a terminal that does not read
  // (or a stopped multiplexer) does: the program's writes then wait.
  void StopOutput(bool stopped) const;
  // Closes the terminal's other end: the terminal hangs up.
  void HangUp();

  // CPU time of all the process's threads so far, in nanoseconds.
  long long CpuNanoseconds() const;
  // The most memory the process has had resident, in kilobytes.
  long PeakRssKb() const;

 private:
  bool ReadSome(int timeoutMs);

  int master_ = -1;
  std::string slaveName_;
  pid_t pid_ = -1;
  termios atStart_{};
  std::string output_;
  std::optional<int> status_;
};

}  // namespace zavelo::testing
