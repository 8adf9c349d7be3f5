#include "printing/queue.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "printing/answer.h"
#include "printing/protocol.h"
#include "printing/wait_ready.h"
#include "printing/write_all.h"

extern char** environ;

namespace zavelo::printing {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kJobName = "zavelo";
// The helper ends at once after its answer, or when its socket closes.
constexpr auto kExitWait = std::chrono::seconds(2);

constexpr PrinterResult Failure(PrinterFault fault, int error) { return {fault, error}; }

// Fixed relative to this program's own executable, so that nothing from
// outside (environment, current folder) chooses what runs; empty if the
// executable cannot be told, with error saying why.
std::string HelperPath(const char* relative, int& error) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof self)) {
    error = n < 0 ? errno : ENAMETOOLONG;
    return {};
  }
  std::string path(self, static_cast<std::size_t>(n));
  path.erase(path.rfind('/') + 1);
  return path + relative;
}

// The helper starts with every signal at its default and none blocked (this
// process blocks some and ignores SIGPIPE), and in a session of its own:
// the terminal's keys and hang-up never reach it, and it never reads the
// terminal. Its standard input and output are the socket, its standard
// error nothing.
int SpawnHelper(const std::string& path, const std::string& destination, int socket, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, socket, 0);
  posix_spawn_file_actions_adddup2(&actions, socket, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::string program = path;
  std::string where = destination;
  char* argv[] = {program.data(), where.data(), nullptr};
  int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

PrintQueue::~PrintQueue() { Finish({}); }

PrinterResult PrintQueue::StartJob() {
  Finish({});
  if (PrinterResult result = Spawn(); result.fault != PrinterFault::None) return result;
  return Await(kReady);
}

PrinterResult PrintQueue::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    std::string_view part = bytes.substr(0, kMaxMessage);
    if (PrinterResult result = Send(kLine, part); result.fault != PrinterFault::None) return result;
    bytes.remove_prefix(part.size());
  }
  return {};
}

PrinterResult PrintQueue::EndJob(std::string_view subject) {
  std::string title(kJobName);
  if (!subject.empty()) title += ": " + std::string(subject);
  if (PrinterResult result = Send(kPrint, title); result.fault != PrinterFault::None) return result;
  return Finish(Await(kPrinted));
}

PrinterResult PrintQueue::Spawn() {
  int error = 0;
  std::string path = HelperPath(helper_, error);
  if (path.empty()) return Failure(PrinterFault::Other, error);
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return Failure(PrinterFault::Other, errno);
  // This end only: the helper's reads and writes wait as usual.
  if (fcntl(pair[0], F_SETFL, O_NONBLOCK) != 0) {
    error = errno;
    close(pair[0]);
    close(pair[1]);
    return Failure(PrinterFault::Other, error);
  }
  error = SpawnHelper(path, destination_, pair[1], pid_);
  close(pair[1]);
  if (error != 0) {
    close(pair[0]);
    pid_ = -1;
    return Failure(PrinterFault::Other, error);
  }
  socket_ = pair[0];
  return {};
}

PrinterResult PrintQueue::Send(std::string_view word, std::string_view text) {
  if (socket_ < 0) return Failure(PrinterFault::Fault, EPIPE);
  std::string message(word);
  message += ' ' + std::to_string(text.size()) + '\n';
  message += text;
  PrinterResult result = SendAll(message);
  return result.fault == PrinterFault::None ? result : Finish(result);
}

// A helper that takes nothing for that long is a printer that is not ready.
// The socket never blocks; a helper that is gone is a failed write (EPIPE),
// since the program ignores SIGPIPE.
PrinterResult PrintQueue::SendAll(std::string_view bytes) {
  Clock::time_point deadline = Clock::now() + kReadyWait;
  int wakeFd = -1;
  for (;;) {
    bytes.remove_prefix(WriteAll(socket_, bytes));
    if (bytes.empty()) return {};
    if (errno != EAGAIN) return Failure(PrinterFault::Fault, errno);
    if (wakeFd < 0) wakeFd = wait_.BeginPrintWait();
    if (PrinterResult waited = WaitOn(POLLOUT, wakeFd, deadline); waited.fault != PrinterFault::None) {
      return waited;
    }
  }
}

// One line from the helper: the answer expected, or a fault. A helper that
// ends without answering has lost the job.
PrinterResult PrintQueue::Await(std::string_view answer) {
  if (socket_ < 0) return Failure(PrinterFault::Fault, EPIPE);
  Clock::time_point deadline = Clock::now() + kReadyWait;
  int wakeFd = wait_.BeginPrintWait();
  AnswerReader reader(answer);
  for (;;) {
    if (PrinterResult waited = WaitOn(POLLIN, wakeFd, deadline); waited.fault != PrinterFault::None) {
      return waited;
    }
    char c;
    ssize_t n = recv(socket_, &c, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return Finish(Failure(PrinterFault::Fault, errno));
    if (n == 0) return Finish(Failure(PrinterFault::Fault, 0));
    if (std::optional<PrinterResult> result = reader.Take(c)) {
      return result->fault == PrinterFault::None ? *result : Finish(*result);
    }
  }
}

// Until the helper's socket is ready for events, the deadline passes or a
// break comes.
PrinterResult PrintQueue::WaitOn(short events, int wakeFd, Clock::time_point deadline) {
  switch (WaitReady(socket_, events, wakeFd, wait_, deadline)) {
    case Waited::Ready: return {};
    case Waited::TimedOut: return Abandon(Failure(PrinterFault::Timeout, ETIMEDOUT));
    case Waited::Broken: return Abandon(Failure(PrinterFault::Interrupted, 0));
    case Waited::Failed: break;
  }
  return Abandon(Failure(PrinterFault::Other, errno));
}

// A helper given up on is not waited for: it is killed with the job it holds.
PrinterResult PrintQueue::Abandon(PrinterResult result) {
  if (pid_ > 0) kill(pid_, SIGKILL);
  return Finish(result);
}

// Closes the socket, which drops any job not yet printed, and waits for the
// helper to end; one that does not is ended. Returns result.
PrinterResult PrintQueue::Finish(PrinterResult result) {
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
  if (pid_ <= 0) return result;
  Clock::time_point deadline = Clock::now() + kExitWait;
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    timespec pause{0, 2'000'000};
    nanosleep(&pause, nullptr);
  }
  pid_ = -1;
  return result;
}

}  // namespace zavelo::printing
