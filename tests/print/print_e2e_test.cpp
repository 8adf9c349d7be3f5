// Printer echo through the print system, on the real program in a terminal
// of its own, against the tests' own scheduler: what each job holds, where
// jobs begin and end, what a fatal signal leaves (nothing), and the report
// for each way the print system can refuse.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "print_session.h"
#include "scheduler.h"

namespace zavelo::print_test {
namespace {

constexpr std::string_view kBackspace = "\x7f";
constexpr auto kJobWait = std::chrono::seconds(10);

Scheduler* gScheduler = nullptr;

// One scheduler for the whole run, started before the first test and
// stopped after the last one, whatever the tests did; should the test
// program itself die, the scheduler gets SIGTERM with it.
class SchedulerEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    scheduler_ = std::make_unique<Scheduler>(ZAVELO_PRINT_TEST_DIR);
    std::string why;
    ASSERT_TRUE(scheduler_->Start(why)) << why;
    // The print system's own settings lead every client to it, and nothing
    // of the machine's (client.conf, lpoptions, a user's default) is read.
    std::string client = scheduler_->folder() + "/client";
    std::filesystem::create_directories(client + "/home");
    setenv("CUPS_SERVER", scheduler_->socket().c_str(), 1);
    setenv("CUPS_SERVERROOT", client.c_str(), 1);
    setenv("HOME", (client + "/home").c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    gScheduler = scheduler_.get();
  }

  void TearDown() override {
    gScheduler = nullptr;
    if (!scheduler_) return;
    if (::testing::UnitTest::GetInstance()->failed_test_count() > 0) {
      scheduler_->Keep();
      std::printf("the scheduler's folder is kept: %s\n", scheduler_->folder().c_str());
    }
    scheduler_.reset();
  }

 private:
  std::unique_ptr<Scheduler> scheduler_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SchedulerEnvironment);

std::string Title(int recipe) {
  // A recipe's title is its first page's first row.
  return "zavelo: " + expected::Page(recipe, 1).at(0);
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(gScheduler, nullptr) << "no scheduler for the tests";
    before_ = gScheduler->LastJobId();
  }
  void TearDown() override { EXPECT_TRUE(NoHelperRunning()) << "a print helper was left running"; }

  // Waits for count jobs printed since the test began.
  std::vector<CapturedJob> Printed(std::size_t count) {
    auto deadline = Clock::now() + kJobWait;
    std::vector<CapturedJob> jobs = gScheduler->PrintedAfter(before_);
    while (jobs.size() < count && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      jobs = gScheduler->PrintedAfter(before_);
    }
    return jobs;
  }
  int JobsSinceStart() const { return gScheduler->LastJobId() - before_; }

  int before_ = 0;
};

TEST_F(PrintTest, OneJobHoldsWhatTheScreenShowedWhileEchoWasOn) {
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("5\r");
  s.AtPrompt("press ENTER to return to Main Menu");
  s.program.Send(kCtrlP);
  s.program.Send("\r");
  s.AtMenu();
  s.program.Send("QUIT\r");
  s.AtPrompt("Please press ENTER");
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  std::vector<CapturedJob> jobs = Printed(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].text, "5\r\n" + Written(5));
  EXPECT_EQ(jobs[0].title, Title(5));
  EXPECT_EQ(jobs[0].queue, kDefaultQueue);
  EXPECT_EQ(JobsSinceStart(), 1);
}

TEST_F(PrintTest, TwoRoundsOfEchoGiveTwoJobs) {
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("5\r");
  s.AtPrompt("press ENTER to return to Main Menu");
  s.program.Send(kCtrlP);
  s.program.Send("\r");
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("QUIT\r");
  s.AtPrompt("Please press ENTER");
  s.program.Send(kCtrlP);
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  std::vector<CapturedJob> jobs = Printed(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].text, "5\r\n" + Written(5));
  EXPECT_EQ(jobs[1].text.substr(0, 6), "QUIT\r\n");
  EXPECT_NE(jobs[1].text.find("Please press ENTER"), std::string::npos) << jobs[1].text;
  EXPECT_EQ(jobs[1].title, "zavelo");
}

TEST_F(PrintTest, EchoLeftOnAtQuitPrintsEverythingAtTheEnd) {
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("QUIT\r");
  s.AtPrompt("Please press ENTER");
  EXPECT_EQ(JobsSinceStart(), 0) << "a job reached the print system before echo ended";
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  std::vector<CapturedJob> jobs = Printed(1);
  ASSERT_EQ(jobs.size(), 1u);
  e2e::VtEmulator screen = Replay(s.program.output());
  std::string shown = "QUIT\r\n";
  for (int row = 1; row <= 10; ++row) shown += screen.Row(row) + "\r\n";
  EXPECT_EQ(jobs[0].text, shown);
  EXPECT_EQ(jobs[0].title, "zavelo");
}

TEST_F(PrintTest, ABreakPrintsWhatWasShownUpToIt) {
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("5\r");
  s.AtPrompt("press ENTER to return to Main Menu");
  s.program.Send(kCtrlBackslash);
  s.Wait("Hit any key");
  ASSERT_EQ(Describe(s.EndWithKeys().value_or(-1)), "exit 0");
  std::vector<CapturedJob> jobs = Printed(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].text, "5\r\n" + Written(5) + "*Break*\r\n");
}

// The job is the helper's until the browser says print; a browser killed
// with echo on leaves no job at all, and no helper behind it.
class SignalTest : public PrintTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, AFatalSignalWithEchoOnPrintsNothing) {
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("5\r");
  s.AtPrompt("press ENTER to return to Main Menu");
  ASSERT_EQ(RunningHelpers(), 1) << "echo on and lines echoed, but no print helper";
  s.program.Signal(GetParam());
  std::optional<int> status = s.program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "signal " + std::to_string(GetParam()));
  if (GetParam() != SIGKILL) ExpectTerminalGivenBack(s.program);
  EXPECT_TRUE(NoHelperRunning());
  EXPECT_EQ(JobsSinceStart(), 0);
  EXPECT_TRUE(gScheduler->PrintedAfter(before_).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Whether the process has ended, its descriptors closed: gone, or a zombie
// (its exe link goes a little before its descriptors do).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  std::size_t name = text.rfind(')');
  return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z' || text[name + 2] == 'X';
}

bool EndsSoon(pid_t pid) {
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!Ended(pid)) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A helper that is gone while the job is open (killed, here) has lost the
// job: the next line echoed finds nobody to take it, and the program reports
// it with the system's error number for that, EPIPE.
TEST_F(PrintTest, AHelperGoneWhileTheJobIsOpenIsADeviceFault) {
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("5\r");
  s.AtPrompt("press ENTER to return to Main Menu");
  std::vector<pid_t> helpers = HelperProcesses();
  ASSERT_EQ(helpers.size(), 1u) << "echo on and lines echoed, but no print helper";
  ASSERT_EQ(kill(helpers[0], SIGKILL), 0);
  ASSERT_TRUE(EndsSoon(helpers[0]));
  s.program.Send("\r");
  s.Wait("Hit any key");
  std::optional<int> status = s.EndWithKeys();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 1");
  ExpectTerminalGivenBack(s.program);
  EXPECT_EQ(s.dir.Read("err"), "Device fault in ZAVELO at 0002:0020\n");
  EXPECT_TRUE(gScheduler->PrintedAfter(before_).empty());
}

// Each way the print system refuses: the setting or tool that makes it so
// (for the default destination, LPDEST chooses the queue), and the report.
struct RefusalCase {
  const char* name;
  const char* queue;  // LPDEST, or none
  const char* server;  // CUPS_SERVER instead of the tests' scheduler, or none
  std::vector<std::string> before;
  std::vector<std::string> after;
  const char* report;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public PrintTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ReportsItWithStatus1AndGivesTheTerminalBack) {
  const RefusalCase& c = GetParam();
  std::string deadSocket = gScheduler->folder() + "/nobody-listens.sock";
  ScopedEnv queue("LPDEST", c.queue);
  ScopedEnv server("CUPS_SERVER", c.server != nullptr ? deadSocket.c_str() : nullptr);
  if (!c.before.empty()) {
    ASSERT_TRUE(RunTool(c.before));
  }
  Session s;
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("2\r");
  // A refusal at the start of the job comes with the first line; one that
  // only the job itself meets, when echo ends it.
  std::string prompt = FirstPrompt(2);
  ASSERT_TRUE(s.program.ReadUntil([&](const std::string& out) {
    return ShowsText(out, "in ZAVELO at") || WaitedAt(out, prompt);
  })) << s.program.output();
  if (!ShowsText(s.program.output(), "in ZAVELO at")) s.program.Send(kCtrlP);
  s.Wait("Hit any key");
  std::optional<int> status = s.EndWithKeys();
  if (!c.after.empty()) {
    EXPECT_TRUE(RunTool(c.after));
  }
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 1");
  ExpectTerminalGivenBack(s.program);
  EXPECT_EQ(s.dir.Read("err"), std::string(c.report) + "\n");
  EXPECT_TRUE(ShowsText(s.program.output(), c.report));
  EXPECT_TRUE(gScheduler->PrintedAfter(before_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"SchedulerNotRunning", nullptr, "dead", {}, {}, "Device unavailable in ZAVELO at 0002:0502"},
        RefusalCase{"UnknownDestination", "no-such-queue", nullptr, {}, {},
                    "Device unavailable in ZAVELO at 0002:0406"},
        RefusalCase{"RejectingJobs", "closed", nullptr, {"/usr/sbin/cupsreject", "closed"},
                    {"/usr/sbin/cupsaccept", "closed"}, "Device unavailable in ZAVELO at 0002:0506"},
        RefusalCase{"Stopped", "halted", nullptr, {"/usr/sbin/cupsdisable", "halted"},
                    {"/usr/sbin/cupsenable", "halted"}, "Device timeout in ZAVELO at 0002:0000"},
        RefusalCase{"Offline", "faraway", nullptr, {}, {}, "Device timeout in ZAVELO at 0002:0000"},
        RefusalCase{"OutOfPaper", "paperless", nullptr, {}, {}, "Out of paper in ZAVELO at 0002:0000"},
        RefusalCase{"UserNotAllowed", "private", nullptr, {}, {}, "Permission denied in ZAVELO at 0002:0403"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A destination named when the program is built, not the default one.
TEST_F(PrintTest, ABuildForANamedDestinationPrintsThere) {
  Session s(e2e::Variant("zavelo_print_pantry"));
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("QUIT\r");
  s.AtPrompt("Please press ENTER");
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  std::vector<CapturedJob> jobs = Printed(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].queue, "pantry");
}

// The printers a job can go to: the print queue, or a device (the
// variant's device is its standard error, which the session makes a file).
struct PrinterCase {
  const char* name;
  const char* variant;  // the program built for the case, or the default one
  bool toDevice;
};

void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }

class PrinterTest : public PrintTest, public ::testing::WithParamInterface<PrinterCase> {
 protected:
  std::string Program() const {
    return GetParam().variant != nullptr ? e2e::Variant(GetParam().variant) : e2e::Binary();
  }
  // Everything printed so far, the queue's jobs one after another: at least
  // jobs of them, and for a device at least as long as want.
  std::string PrintedText(Session& s, std::size_t jobs, const std::string& want) {
    if (GetParam().toDevice) {
      auto deadline = Clock::now() + kJobWait;
      while (s.dir.Read("err").size() < want.size() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return s.dir.Read("err");
    }
    std::string text;
    for (const CapturedJob& job : Printed(jobs)) text += job.text;
    return text;
  }
};

const PrinterCase kPrinters[] = {{"PrintQueue", nullptr, false}, {"Device", "zavelo_print_to_stderr", true}};

std::string PrinterName(const ::testing::TestParamInfo<PrinterCase>& info) { return info.param.name; }

// A printer cannot take a character back: typing a, b, Backspace, 7 shows
// "a7", and the printer gets "a7".
TEST_P(PrinterTest, AnEditedReplyIsPrintedAsItIsShown) {
  Session s(Program());
  s.AtMenu();
  s.program.Send(kCtrlP);
  for (std::string_view key : {std::string_view("a"), std::string_view("b"), kBackspace, std::string_view("7")}) {
    s.program.Send(key);
  }
  ASSERT_TRUE(s.program.ReadUntil([](const std::string& out) {
    return Replay(out).Row(17) == "Your Selection > ? a7";
  })) << Replay(s.program.output()).Row(17);
  s.program.Send("\r");
  s.AtPrompt("Press ENTER when ready");
  s.program.Send(kCtrlP);
  std::string printed = PrintedText(s, 1, "a7\r\n");
  s.program.Signal(SIGTERM);
  s.program.WaitForExit();
  EXPECT_EQ(printed.substr(0, 4), "a7\r\n") << printed;
}

// With standard output redirected the screens' lines go there, and echo
// prints them all the same, with the reply typed at the terminal.
TEST_P(PrinterTest, EchoPrintsTheLinesSentToRedirectedOutput) {
  Session s(Program(), true);
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("6\r");
  std::string page = Written(6);
  ASSERT_TRUE(s.program.ReadUntil([&](const std::string&) {
    return s.dir.Read("out").find(page) != std::string::npos;
  })) << s.dir.Read("out");
  s.program.Send(kCtrlP);
  std::string printed = PrintedText(s, 1, "6\r\n" + page);
  s.program.Send("\r");
  s.program.Send("QUIT\r");
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  EXPECT_EQ(printed, "6\r\n" + page);
  std::string transcript = e2e::Expected("pecan_pie_redirected.out");
  EXPECT_EQ(s.dir.Read("out").substr(0, transcript.size()), transcript);
  if (!GetParam().toDevice) {
    EXPECT_EQ(JobsSinceStart(), 1);
  }
}

// Echo switched off and on again while a reply is typed: the first job has
// the reply as it stood, the second the whole reply, once, as the screen
// shows it, then what follows it.
TEST_P(PrinterTest, EchoSwitchedOffAndOnWithinAReplyPrintsTheWholeReplyOnce) {
  Session s(Program());
  s.AtMenu();
  s.program.Send(kCtrlP);
  s.program.Send("QU");
  ASSERT_TRUE(s.program.ReadUntil([](const std::string& out) {
    return Replay(out).Row(17) == "Your Selection > ? QU";
  })) << Replay(s.program.output()).Row(17);
  s.program.Send(kCtrlP);
  ASSERT_EQ(PrintedText(s, 1, "QU\r\n"), "QU\r\n");
  s.program.Send(kCtrlP);
  s.program.Send("IT\r");
  s.AtPrompt("Please press ENTER");
  s.program.Send("\r");
  ASSERT_EQ(Describe(s.program.WaitForExit().value_or(-1)), "exit 0");
  e2e::VtEmulator screen = Replay(s.program.output());
  std::string shown = "QU\r\nQUIT\r\n";
  for (int row = 1; row <= 10; ++row) shown += screen.Row(row) + "\r\n";
  EXPECT_EQ(PrintedText(s, 2, shown), shown);
  if (!GetParam().toDevice) {
    EXPECT_EQ(JobsSinceStart(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterTest, ::testing::ValuesIn(kPrinters), PrinterName);

}  // namespace
}  // namespace zavelo::print_test
