// A print scheduler of the tests' own: cupsd with its socket, configuration,
// spool and logs in a fresh folder under the build tree, and queues whose
// backend (the capture script) writes each job it prints to a file. It
// listens on nothing but its socket, so it never meets a scheduler the
// machine may run; the programs under test are pointed at it by the print
// system's own settings (CUPS_SERVER, CUPS_SERVERROOT).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zavelo::print_test {

// The queues: kitchen is the default; the others are set up for one case.
inline constexpr const char* kDefaultQueue = "kitchen";

struct CapturedJob {
  int id;
  std::string text;
  std::string title;
  std::string queue;
};

class Scheduler {
 public:
  // Makes its folder under parent; Start then runs cupsd.
  explicit Scheduler(const std::string& parent);
  // Stops cupsd. The folder stays when keep is set (a test failed), for its log.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts cupsd and waits until it answers; false with why otherwise.
  bool Start(std::string& why);
  void Stop();
  void Keep() { keep_ = true; }
  // Sends cupsd a signal: SIGSTOP makes a scheduler that takes connections
  // and never answers them, SIGCONT makes it go on.
  void Signal(int signo) const;
  // Ends cupsd at once, as a crash would, and waits until it has gone.
  void Kill();

  const std::string& folder() const { return folder_; }
  // cupsd's process, -1 when it is not running.
  pid_t pid() const { return pid_; }
  std::string socket() const { return folder_ + "/cups.sock"; }
  std::string configuration() const { return folder_ + "/etc"; }
  std::string log() const { return folder_ + "/log/error_log"; }

  // The newest job the scheduler knows of, in any state (0 for none).
  int LastJobId() const;
  // The jobs after job id that have been printed, in order.
  std::vector<CapturedJob> PrintedAfter(int id) const;

 private:
  void WriteConfiguration() const;
  bool Answers() const;

  std::string folder_;
  pid_t pid_ = -1;
  bool keep_ = false;
};

// Runs a print system tool (cupsreject, cupsdisable...) against the scheduler
// the environment names; true if it succeeded.
bool RunTool(const std::vector<std::string>& argv);

}  // namespace zavelo::print_test
