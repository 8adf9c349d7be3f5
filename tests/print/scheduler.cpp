/*
 * Runs a private CUPS scheduler out of one scratch folder and reads back what it printed. The
 * constructor makes the folder; Start writes the configuration into it, forks cupsd and polls over
 * a local socket until it answers; Stop or Kill ends the child and reaps it. Jobs pass through raw
 * queues to the capture backend, and PrintedAfter collects them as files from the jobs folder,
 * while LastJobId asks the scheduler itself over IPP. These methods share pid_: above zero it
 * stands for a child not yet reaped, so it goes back to -1 as soon as one is.
 */
#include "scheduler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zavelo::print_test {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kStopWait = std::chrono::seconds(5);

void WriteText(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A queue printers.conf keeps, with its own lines.
std::string Queue(const std::string& name, const std::string& jobs, const std::string& extra = "",
                  bool isDefault = false) {
  std::string tag = isDefault ? "DefaultPrinter" : "Printer";
  // The scheme of the URI picks the backend of that name in bin/backend, and the rest is the
  // folder it is given: with jobs "/t/jobs" the line is "DeviceURI capture:/t/jobs".
  return "<" + tag + " " + name + ">\nDeviceURI capture:" + jobs + "\nState Idle\nAccepting Yes\n" + extra +
         "</" + tag + ">\n";
}

// True only once for a child: WNOHANG gives 0 while it runs, and the call that sees its end also
// reaps it. The caller must then forget the pid, which the system may give to another process.
bool Exited(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

Scheduler::Scheduler(const std::string& parent) {
  fs::create_directories(parent);
  std::string pattern = parent + "/scheduler-XXXXXX";
  // mkdtemp writes the real name over the X's in place, so pattern holds the folder's path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp under " + parent);
  folder_ = pattern;
}

Scheduler::~Scheduler() {
  Stop();
  if (!keep_) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

// Everything under the folder: no network port, no browsing, no printcap or
// state outside it, and every operation allowed (it is the tests' own).
void Scheduler::WriteConfiguration() const {
  // No filters: the queues are raw, and pass each job to the backend as it came.
  for (const char* sub : {"etc", "bin/backend", "bin/filter", "spool", "tmp", "cache", "state", "log", "jobs"}) {
    fs::create_directories(folder_ + "/" + sub);
  }
  chmod((folder_ + "/spool").c_str(), 0700);
  // Started again after a kill, it writes its folder anew.
  std::error_code absent;
  // The symlink and the copy below throw if their target exists, so what an earlier start left
  // goes first.
  fs::remove(folder_ + "/bin/daemon", absent);
  fs::remove(folder_ + "/bin/backend/capture", absent);
  fs::create_directory_symlink("/usr/lib/cups/daemon", folder_ + "/bin/daemon");
  // Run as root, the scheduler runs a backend that only root may read as root.
  fs::copy_file(ZAVELO_PRINT_TEST_BACKEND, folder_ + "/bin/backend/capture");
  chmod((folder_ + "/bin/backend/capture").c_str(), 0700);

  const std::string& d = folder_;
  WriteText(d + "/etc/cups-files.conf",
            "ServerRoot " + d + "/etc\nServerBin " + d + "/bin\nRequestRoot " + d + "/spool\nTempDir " + d +
                "/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nErrorLog " + d +
                "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d + "/log/page_log\nPrintcap " +
                d + "/printcap\nFileDevice No\n",
            0600);
  WriteText(d + "/etc/cupsd.conf",
            "Listen " + socket() +
                "\nLogLevel info\nBrowsing Off\nBrowseLocalProtocols none\nDefaultShared No\nWebInterface No\n"
                "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n",
            0600);
  std::string jobs = d + "/jobs";
  // Written anew at each start, which also undoes what cupsreject or cupsdisable did to a queue.
  // The Reason lines give a queue its printer state from the start, with no real device behind it.
  WriteText(d + "/etc/printers.conf",
            Queue(kDefaultQueue, jobs, "", true) + Queue("pantry", jobs) + Queue("closed", jobs) +
                Queue("halted", jobs) + Queue("paperless", jobs, "Reason media-empty-error\n") +
                Queue("faraway", jobs, "Reason offline-report\n") +
                Queue("private", jobs, "AllowUser nobody-at-all\n"),
            0600);
}

bool Scheduler::Start(std::string& why) {
  if (access(kCupsd, X_OK) != 0) {
    why = std::string("no ") + kCupsd + ": tools/install-test-deps installs it (Debian cups)";
    return false;
  }
  // The path needs room for its NUL: with the 108 bytes Linux gives sun_path, 107 characters still
  // fit.
  if (socket().size() >= sizeof(sockaddr_un{}.sun_path)) {
    why = "the build folder's path is too long for a socket: " + socket();
    return false;
  }
  // Started again after a kill, it may number its jobs from where its
  // history, cut short, left off: the jobs captured before are dropped.
  std::error_code absent;
  // Must come before WriteConfiguration, which makes the folder again, empty.
  fs::remove_all(folder_ + "/jobs", absent);
  WriteConfiguration();
  std::string out = folder_ + "/log/cupsd.out";
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // It ends with the tests, however they end.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the parent died between fork and prctl, no death signal would ever come; a changed
    // parent pid shows that.
    if (getppid() != parent) _exit(1);
    // In a session of its own it does not get the keyboard signals of the tests' terminal.
    setsid();
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    // With -f cupsd stays in the foreground, so pid_ remains the process to signal and wait for.
    execl(kCupsd, "cupsd", "-f", "-c", (folder_ + "/etc/cupsd.conf").c_str(), "-s",
          (folder_ + "/etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails; the parent's wait loop then sees the child end and reports it.
    _exit(127);
  }
  auto deadline = Clock::now() + kStartWait;
  while (!Answers()) {
    if (Exited(pid_)) {
      pid_ = -1;
      why = "cupsd ended at start:\n" + ReadText(out) + ReadText(log());
      return false;
    }
    if (Clock::now() > deadline) {
      // pid_ stays set here, so Stop still ends the silent child.
      why = "cupsd did not answer on " + socket() + ":\n" + ReadText(log());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void Scheduler::Stop() {
  if (pid_ <= 0) return;
  // SIGTERM would stay pending in a stopped process, and the wait below would run its full five
  // seconds before SIGKILL.
  kill(pid_, SIGCONT);  // a stopped one too
  kill(pid_, SIGTERM);
  auto deadline = Clock::now() + kStopWait;
  while (!Exited(pid_)) {
    if (Clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

void Scheduler::Signal(int signo) const {
  if (pid_ > 0) kill(pid_, signo);
}

void Scheduler::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool Scheduler::Answers() const {
  http_t* http = httpConnect2(socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
  if (http == nullptr) return false;
  ippDelete(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
  // Not found still counts as an answer: it is what a running scheduler without a default
  // destination says. A server that cannot be reached gives a higher code.
  bool answered = cupsLastError() <= IPP_STATUS_ERROR_NOT_FOUND;
  httpClose(http);
  return answered;
}

int Scheduler::LastJobId() const {
  http_t* http = httpConnect2(socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (http == nullptr) throw std::runtime_error("the tests' scheduler does not answer");
  cups_job_t* jobs = nullptr;
  // Finished jobs count too, so the highest id does not drop when a job completes.
  int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < count; ++i) last = std::max(last, jobs[i].id);
  cupsFreeJobs(count, jobs);
  httpClose(http);
  return last;
}

std::vector<CapturedJob> Scheduler::PrintedAfter(int id) const {
  std::vector<CapturedJob> printed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_ + "/jobs")) {
    std::string name = entry.path().filename();
    // Only all-digit names are jobs: for job 12, "12" is taken here, while "12.title" and
    // "12.queue" are skipped and read through its path below.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    int job = std::stoi(name);
    if (job <= id) continue;
    std::string path = entry.path();
    printed.push_back({job, ReadText(path), ReadText(path + ".title"), ReadText(path + ".queue")});
  }
  // Directory order is unspecified, and callers index the result by printing order.
  std::sort(printed.begin(), printed.end(), [](const CapturedJob& a, const CapturedJob& b) { return a.id < b.id; });
  return printed;
}

bool RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  // No PATH search is made, so argv[0] must be the tool's path.
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zavelo::print_test
