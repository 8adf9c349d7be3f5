// A print service that does not answer, on the real program: a scheduler
// stopped with SIGSTOP, which takes connections and never answers them, and
// a listener that accepts and never says a word; met at a job's first line,
// when echo ends the job, at the end of the program, or at a break. Each wait
// ends at the program's bound, 30 seconds, with "Device timeout", or at once
// with a break. The cases run side by side, each program on a terminal of its
// own, so the whole table takes one bound's time. A printer device that
// takes no more for now (a FIFO whose reader has stopped reading) has the
// same bound, and one that goes on reading after a while gets everything.
// And a scheduler killed while a job is open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "print_session.h"
#include "scheduler.h"

namespace zavelo::print_test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The program's bound on a print service's answer, and how far off it a
// report may come on a busy machine.
constexpr auto kBound = seconds(30);
constexpr auto kEarliest = kBound - milliseconds(500);
constexpr auto kLatest = kBound + seconds(4);
// The break key is pressed this far into a wait, and must be acted on soon.
constexpr auto kBreakAfter = seconds(3);
constexpr auto kBreakTaken = seconds(2);
constexpr const char* kTimeout = "Device timeout in ZAVELO at 0002:006E";
constexpr const char* kBreak = "*Break*";
constexpr const char* kHitAnyKey = "Hit any key";
constexpr int kRecipe = 2;

// A print service that takes every connection and never answers: the
// connections are held open until it is destroyed; or, hanging up, one that
// closes each connection as soon as it has it.
class Listener {
 public:
  enum class Answer { Never, HangUp };

  Listener(const std::string& path, Answer answer) : answer_(answer) {
    listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    stop_ = eventfd(0, EFD_CLOEXEC);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
    path.copy(address.sun_path, path.size());
    if (listen_ < 0 || stop_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_, 64) != 0) {
      throw std::runtime_error("cannot listen on " + path);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~Listener() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(stop_, &one, sizeof one);
    thread_.join();
    for (int fd : taken_) close(fd);
    close(listen_);
    close(stop_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

 private:
  void Run() {
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      if (answer_ == Answer::HangUp) {
        close(fd);
      } else {
        taken_.push_back(fd);
      }
    }
  }

  Answer answer_;
  int listen_ = -1;
  int stop_ = -1;
  std::vector<int> taken_;
  std::thread thread_;
};

// Where a program's print service is: a symbolic link to a socket, which
// the print system's library follows, and which can be led elsewhere while
// the program runs.
void Lead(const std::string& link, const std::string& socket) {
  std::string next = link + ".next";
  std::filesystem::remove(next);
  std::filesystem::create_symlink(socket, next);
  std::filesystem::rename(next, link);
}

// A printer device that has stopped taking data for now: a FIFO at the path
// the variant was built for, its pipe made as small as it goes (4 KiB) and
// filled, whose reader reads only when told to.
class SlowDevice {
 public:
  static constexpr const char* kVariant = "zavelo_print_to_fifo";
  static std::string Path() { return e2e::BuildDir() + "/tests/print-fifo"; }

  SlowDevice() {
    std::filesystem::remove(Path());
    if (mkfifo(Path().c_str(), 0600) != 0) throw std::runtime_error("cannot make " + Path());
    reader_ = open(Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int writer = open(Path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0 || writer < 0 || fcntl(reader_, F_SETPIPE_SZ, 4096) < 0) {
      throw std::runtime_error("cannot open " + Path());
    }
    std::string block(512, '#');
    for (ssize_t n; (n = write(writer, block.data(), block.size())) > 0;) filler_.append(block.data(), n);
    close(writer);
  }
  ~SlowDevice() {
    close(reader_);
    std::filesystem::remove(Path());
  }
  SlowDevice(const SlowDevice&) = delete;
  SlowDevice& operator=(const SlowDevice&) = delete;

  // What the tests wrote to fill the pipe, ahead of what the program writes.
  const std::string& filler() const { return filler_; }
  // Reads until what was read holds wanted bytes, or a while passes.
  std::string ReadUntil(std::size_t wanted, milliseconds within = seconds(10)) {
    auto deadline = Clock::now() + within;
    while (read_.size() < wanted && Clock::now() < deadline) {
      pollfd fd{reader_, POLLIN, 0};
      if (poll(&fd, 1, 20) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(reader_, buffer, sizeof buffer);
      if (n > 0) read_.append(buffer, static_cast<std::size_t>(n));
    }
    return read_;
  }

 private:
  int reader_ = -1;
  std::string filler_;
  std::string read_;
};

enum class Hang { Stopped, Silent, DeviceFull };

// Where the program meets the print service that does not answer.
enum class Moment {
  FirstLine,  // echo on at the menu, then the reply's line starts the job
  EchoOff,    // echo off at a recipe's prompt ends the job
  End,        // echo left on through QUIT: the job the end prints
  Break,      // the job a break prints at its stop
};

struct HangCase {
  const char* name;
  Hang hang;
  Moment when;
  bool breakKey;       // Ctrl+\ pressed a while into the wait
  const char* report;  // on the screen and, alone, on standard error
  const char* status;
};

const HangCase kCases[] = {
    {"StoppedAtTheFirstLine", Hang::Stopped, Moment::FirstLine, false, kTimeout, "exit 1"},
    {"StoppedWhenEchoEnds", Hang::Stopped, Moment::EchoOff, false, kTimeout, "exit 1"},
    {"StoppedAtTheEnd", Hang::Stopped, Moment::End, false, kTimeout, "exit 1"},
    {"SilentAtTheFirstLine", Hang::Silent, Moment::FirstLine, false, kTimeout, "exit 1"},
    {"SilentWhenEchoEnds", Hang::Silent, Moment::EchoOff, false, kTimeout, "exit 1"},
    {"BreakWhileStoppedAtTheFirstLine", Hang::Stopped, Moment::FirstLine, true, kBreak, "exit 0"},
    {"BreakWhileStoppedWhenEchoEnds", Hang::Stopped, Moment::EchoOff, true, kBreak, "exit 0"},
    {"BreakWhileStoppedAtTheEnd", Hang::Stopped, Moment::End, true, kBreak, "exit 0"},
    {"BreakWhileSilentAtTheFirstLine", Hang::Silent, Moment::FirstLine, true, kBreak, "exit 0"},
    {"BreakWhileSilentWhenEchoEnds", Hang::Silent, Moment::EchoOff, true, kBreak, "exit 0"},
    // the second break drops the job the first one's stop waits to print
    {"BreakWhileABreaksJobWaits", Hang::Stopped, Moment::Break, true, kBreak, "exit 0"},
    {"DeviceFullAtTheFirstLine", Hang::DeviceFull, Moment::FirstLine, false, kTimeout, "exit 1"},
    {"BreakWhileDeviceFullAtTheFirstLine", Hang::DeviceFull, Moment::FirstLine, true, kBreak, "exit 0"},
};

bool ShowsRow(const std::string& out, const std::string& text) {
  e2e::VtEmulator screen = Replay(out);
  for (int row = 1; row <= 25; ++row) {
    if (screen.Row(row) == text) return true;
  }
  return false;
}

std::string PagePrompt() { return FirstPrompt(kRecipe); }

// One program, from the menu to where its job is open and the print service
// has answered so far: nothing to do for a job not yet begun.
void Prepare(Session& s, Moment when) {
  s.AtMenu();
  s.program.Send(kCtrlP);
  switch (when) {
    case Moment::FirstLine:
      return;
    case Moment::EchoOff:
    case Moment::Break:
      s.program.Send(std::to_string(kRecipe) + "\r");
      s.AtPrompt(PagePrompt());
      return;
    case Moment::End:
      s.program.Send("QUIT\r");
      s.AtPrompt("Please press ENTER");
      return;
  }
}

struct Trigger {
  std::string keys;
  const char* shown;  // what the keys put on the screen, drawn while the program waits; or none
};

Trigger TriggerOf(Moment when) {
  switch (when) {
    case Moment::FirstLine: return {std::to_string(kRecipe) + "\r", "Your Selection > ? 2"};
    case Moment::EchoOff: return {std::string(kCtrlP), nullptr};
    case Moment::End: return {"\r", nullptr};
    case Moment::Break: return {std::string(kCtrlBackslash), nullptr};
  }
  return {};
}

// The keys that make the program wait on the print service, then what it
// must do: the report at the bound, or the stop soon after the break key.
void Follow(Session& s, const HangCase& c) {
  SCOPED_TRACE(c.name);
  Trigger trigger = TriggerOf(c.when);
  Clock::time_point start = Clock::now();
  s.program.Send(trigger.keys);
  if (trigger.shown != nullptr) {
    EXPECT_TRUE(s.program.ReadUntil([&](const std::string& out) { return ShowsRow(out, trigger.shown); },
                                    kBreakAfter))
        << "not drawn while the program waits: " << trigger.shown;
  }
  if (c.breakKey) {
    std::this_thread::sleep_until(start + kBreakAfter);
    EXPECT_FALSE(ShowsText(s.program.output(), kHitAnyKey)) << "the wait ended before the break";
    s.program.Send(kCtrlBackslash);
    EXPECT_TRUE(s.program.ReadUntil([](const std::string& out) { return ShowsText(out, kHitAnyKey); },
                                    kBreakTaken))
        << "the break was not taken within " << kBreakTaken.count() << " s";
  } else {
    bool reported = s.program.ReadUntil([&](const std::string& out) { return ShowsText(out, "in ZAVELO at"); },
                                        kLatest + seconds(5));
    auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    EXPECT_TRUE(reported) << "no report";
    EXPECT_TRUE(ShowsText(s.program.output(), c.report)) << Replay(s.program.output()).Row(25);
    EXPECT_GE(waited, milliseconds(kEarliest).count());
    EXPECT_LE(waited, milliseconds(kLatest).count());
  }
  std::optional<int> status = s.EndWithKeys();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(Describe(*status), c.status);
  ExpectTerminalGivenBack(s.program);
  EXPECT_EQ(s.dir.Read("err"), std::string(c.report) + "\n");
}

TEST(UnansweredPrintTest, EachWaitEndsAtTheBoundOrAtABreak) {
  TempDir routes;
  Scheduler hung(ZAVELO_PRINT_TEST_DIR);
  std::string why;
  ASSERT_TRUE(hung.Start(why)) << why;
  std::string silent = routes.File("silent.sock");
  Listener listener(silent, Listener::Answer::Never);

  SlowDevice device;

  std::vector<std::unique_ptr<Session>> sessions;
  for (const HangCase& c : kCases) {
    if (c.hang == Hang::DeviceFull) {
      sessions.push_back(std::make_unique<Session>(e2e::Variant(SlowDevice::kVariant)));
      continue;
    }
    std::string route = routes.File(c.name);
    Lead(route, c.hang == Hang::Silent && c.when == Moment::FirstLine ? silent : hung.socket());
    ScopedEnv server("CUPS_SERVER", route.c_str());
    sessions.push_back(std::make_unique<Session>());
  }
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    Prepare(*sessions[i], kCases[i].when);
    if (HasFatalFailure()) {
      hung.Keep();
      return;
    }
  }

  hung.Signal(SIGSTOP);
  for (const HangCase& c : kCases) {
    if (c.hang == Hang::Silent) Lead(routes.File(c.name), silent);
  }
  std::vector<std::thread> followers;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    followers.emplace_back([&, i] { Follow(*sessions[i], kCases[i]); });
  }
  for (std::thread& follower : followers) follower.join();
  hung.Signal(SIGCONT);

  EXPECT_TRUE(NoHelperRunning()) << "a print helper was left running";
  // The jobs were dropped before the print service heard of them.
  EXPECT_EQ(hung.LastJobId(), 0);
  EXPECT_TRUE(hung.PrintedAfter(0).empty());
  if (HasFailure()) hung.Keep();
}

// A device that stops reading for a few seconds and then goes on: the
// program waits for it, draws meanwhile, and prints everything.
TEST(SlowDeviceTest, AStallIsWaitedForAndEverythingIsPrinted) {
  constexpr auto kStall = seconds(3);
  SlowDevice device;
  Session s(e2e::Variant(SlowDevice::kVariant));
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send(std::to_string(kRecipe) + "\r");
  Clock::time_point start = Clock::now();
  EXPECT_TRUE(s.program.ReadUntil([](const std::string& out) { return ShowsRow(out, "Your Selection > ? 2"); }))
      << "not drawn while the program waits";
  std::this_thread::sleep_until(start + kStall);
  EXPECT_FALSE(ShowsText(s.program.output(), "in ZAVELO at")) << Replay(s.program.output()).Row(25);
  std::string printed = std::to_string(kRecipe) + "\r\n" + Written(kRecipe);
  EXPECT_EQ(device.ReadUntil(device.filler().size() + printed.size()), device.filler() + printed);
  s.AtPrompt(PagePrompt());
  s.program.Send(kCtrlP);
  s.program.Send("\r");
  s.AtMenu();
  s.program.Send("QUIT\r");
  s.AtPrompt("Please press ENTER");
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  ExpectTerminalGivenBack(s.program);
  EXPECT_EQ(s.dir.Read("err"), "");
  EXPECT_EQ(device.ReadUntil(device.filler().size() + printed.size() + 1, milliseconds(200)),
            device.filler() + printed)
      << "printed after echo was switched off";
}

// The job is handed to the print service when echo ends it. A print
// service gone by then, killed while the job was open, cannot be reached;
// one that loses the connection while the job is handed over has lost it.
struct GoneCase {
  const char* name;
  bool killed;  // else the connection is lost: the service hangs up on it
  const char* report;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class GoneServiceTest : public ::testing::TestWithParam<GoneCase> {};

TEST_P(GoneServiceTest, IsReportedWhenEchoEnds) {
  const GoneCase& c = GetParam();
  TempDir routes;
  std::string route = routes.File("server");
  std::string hangUp = routes.File("hang-up.sock");
  Listener listener(hangUp, Listener::Answer::HangUp);
  Scheduler doomed(ZAVELO_PRINT_TEST_DIR);
  std::string why;
  ASSERT_TRUE(doomed.Start(why)) << why;
  Lead(route, doomed.socket());
  std::unique_ptr<Session> s;
  {
    ScopedEnv server("CUPS_SERVER", route.c_str());
    s = std::make_unique<Session>();
  }
  Prepare(*s, Moment::EchoOff);
  if (c.killed) {
    doomed.Kill();
  } else {
    Lead(route, hangUp);
  }
  s->program.Send(kCtrlP);
  s->Wait(kHitAnyKey);
  std::optional<int> status = s->EndWithKeys();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 1");
  ExpectTerminalGivenBack(s->program);
  EXPECT_EQ(s->dir.Read("err"), std::string(c.report) + "\n");
  EXPECT_TRUE(NoHelperRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Services, GoneServiceTest,
    ::testing::Values(GoneCase{"KilledWhileTheJobIsOpen", true, "Device unavailable in ZAVELO at 0002:0502"},
                      GoneCase{"HangsUpWhileTheJobIsHandedOver", false, "Device fault in ZAVELO at 0002:0500"}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavelo::print_test
