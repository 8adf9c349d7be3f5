// How the program takes the terminal and gives it back, however a shell runs
// it: output redirected while the user types, a start in the background,
// signals from outside, a terminal that stalls or goes away, scarce
// resources, and what reaches the shell afterwards.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "pty_run.h"

namespace zavelo::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kMenuPrompt = "Your Selection > ?";
constexpr const char* kHitAnyKey = "Hit any key to return to system";

std::vector<std::string> Sh(const std::string& script) { return {"sh", "-c", script}; }

// Lets time pass with the program's output still read.
void Pause(PtyProcess& program, milliseconds time) {
  program.ReadUntil([](const std::string&) { return false; }, time);
}

// Ctrl+\, then keys for the wait that follows, until the program ends.
std::optional<int> BreakAndEnd(PtyProcess& program) {
  program.Send("\x1c");
  if (!program.ReadUntil([](const std::string& out) { return ShowsText(out, kHitAnyKey); })) return std::nullopt;
  std::optional<int> status;
  for (int i = 0; i < 100 && !(status = program.WaitForExit(milliseconds(50))); ++i) program.Send("x");
  return status;
}

int Count(const Rows& rows, const std::string& text) {
  int count = 0;
  for (const std::string& row : rows) {
    for (std::size_t at = row.find(text); at != std::string::npos; at = row.find(text, at + 1)) ++count;
  }
  return count;
}

// --- Output redirected while typing at the terminal ---------------------------
// The terminal has one reader, whatever standard output is; keys typed apart
// are each read once, decoded as keys, and the stop keys work.

struct RedirectCase {
  const char* name;
  const char* script;  // run by bash; $Z is the program, $D a folder for files
  const char* transcript;  // the file that gets the screens' lines, or none
  bool stdoutIsTerminal;
};

class RedirectedWhileTypingTest : public ::testing::TestWithParam<RedirectCase> {
 protected:
  RedirectedWhileTypingTest()
      : pane(Quote(std::string(ZAVELO_E2E_DIR) + "/in_pane.sh") + " " + Quote(dir.path()) +
             " env Z=" + Quote(Binary()) + " D=" + Quote(dir.path()) + " bash -c " + Quote(GetParam().script)) {}

  // With standard output redirected, the screens' lines go there and the
  // prompt stands on the first row.
  int PromptRow() const { return GetParam().stdoutIsTerminal ? 17 : 1; }
  bool Ended() const { return !dir.Read("status").empty(); }
  int Status() {
    EXPECT_TRUE(pane.WaitFor([&](const Rows&) { return Ended(); })) << pane.Dump();
    return Ended() ? std::stoi(dir.Read("status")) : -1;
  }

  TempDir dir;
  TmuxPane pane;
};

TEST_P(RedirectedWhileTypingTest, KeysTypedApartAreEachReadOnce) {
  std::string prompt = kMenuPrompt;
  ASSERT_TRUE(pane.WaitForRow(PromptRow(), prompt)) << pane.Dump();
  std::string typed;
  for (std::string key : {"Q", "U", "I", "T"}) {
    pane.Text(key);
    typed += key;
    ASSERT_TRUE(pane.WaitForRow(PromptRow(), prompt + " " + typed)) << pane.Dump();
    std::this_thread::sleep_for(milliseconds(300));  // a third of a second apart, as typed
  }
  pane.Keys({"Left", "x"});
  ASSERT_TRUE(pane.WaitForRow(PromptRow(), prompt + " QUIx")) << "Left is one key:\n" << pane.Dump();
  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.WaitForRow(PromptRow(), prompt)) << "Esc erases the line:\n" << pane.Dump();
  pane.Text("QUIT");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor([&](const Rows& rows) { return Count(rows, prompt) == 0; })) << pane.Dump();
  pane.Keys({"Enter"});
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(dir.Read("stty.before"), dir.Read("stty.after"));
  if (*GetParam().transcript != '\0') {
    EXPECT_EQ(dir.Read(GetParam().transcript), Expected("quit_redirected.out"));
  }
}

TEST_P(RedirectedWhileTypingTest, TheBreakKeyStopsWithOneBreak) {
  ASSERT_TRUE(pane.WaitForRow(PromptRow(), kMenuPrompt)) << pane.Dump();
  pane.Text("12");
  ASSERT_TRUE(pane.WaitForRow(PromptRow(), std::string(kMenuPrompt) + " 12")) << pane.Dump();
  pane.Hex("1c");
  ASSERT_TRUE(pane.WaitFor([](const Rows& rows) { return Count(rows, "*Break*") > 0; })) << pane.Dump();
  if (GetParam().stdoutIsTerminal) {
    ASSERT_TRUE(pane.WaitForRow(PromptRow() + 1, kHitAnyKey)) << pane.Dump();
    pane.WaitFor([&](const Rows&) {
      if (!Ended()) pane.Keys({"Enter"});
      return Ended();
    });
  }
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(Count(pane.Screen(), "*Break*"), 1) << pane.Dump();
  EXPECT_EQ(dir.Read("stty.before"), dir.Read("stty.after"));
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, RedirectedWhileTypingTest,
    ::testing::Values(RedirectCase{"ToAFile", "exec \"$Z\" >\"$D/transcript\" 2>/dev/tty", "transcript", false},
                      RedirectCase{"ThroughTee", "set -o pipefail; \"$Z\" 2>/dev/tty | tee \"$D/tee\" >/dev/null",
                                   "tee", false},
                      RedirectCase{"ToDevTty", "exec \"$Z\" >/dev/tty 2>/dev/tty", "", true}),
    [](const ::testing::TestParamInfo<RedirectCase>& info) { return std::string(info.param.name); });

// --- Job control: a start in the background --------------------------------

class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override { shell.Run("stty -g >" + shell.dir.File("before")); }
  void ExpectShellTerminalAsFound() {
    shell.Run("stty -g >" + shell.dir.File("after"));
    ASSERT_TRUE(shell.pane.WaitFor([&](const Rows&) { return !shell.dir.Read("after").empty(); }));
    EXPECT_EQ(shell.dir.Read("after"), shell.dir.Read("before"));
  }
  bool NoChildren() {
    return shell.pane.WaitFor([&](const Rows&) { return shell.Children().empty(); });
  }
  // The shell tells of a job's change at its next prompt; the job may take
  // a moment to reach its stop.
  bool JobStopped() {
    for (int tries = 0; tries < 25; ++tries) {
      shell.Run("jobs");
      if (shell.Shows("Stopped", milliseconds(200))) return true;
    }
    return false;
  }

  ShellPane shell;
};

TEST_F(BackgroundTest, StoppedAtItsStartAndStillKillable) {
  shell.Run(Binary() + " &");
  ASSERT_TRUE(JobStopped()) << shell.pane.Dump();
  shell.Run("kill %1");
  EXPECT_TRUE(NoChildren()) << "still running";
  shell.Run("");
  EXPECT_TRUE(shell.Shows("Terminated")) << shell.pane.Dump();
  ExpectShellTerminalAsFound();
}

TEST_F(BackgroundTest, BroughtToTheForegroundItRunsAsUsual) {
  shell.Run(Binary() + " &");
  ASSERT_TRUE(JobStopped()) << shell.pane.Dump();
  shell.Run("fg");
  ASSERT_TRUE(shell.pane.WaitForRow(17, kMenuPrompt)) << shell.pane.Dump();
  EXPECT_EQ(shell.pane.Screen()[0], "Special and delicious zavelos... make your selection from the menu");
  shell.pane.Text("QUIT");
  shell.pane.Keys({"Enter"});
  ASSERT_TRUE(shell.Shows("Please press ENTER")) << shell.pane.Dump();
  shell.pane.Keys({"Enter"});
  EXPECT_TRUE(NoChildren());
  ExpectShellTerminalAsFound();
}

// A signal only ever sent on purpose, sent while the start waits in the
// background, is held, not lost: once in the foreground the program ends by
// it, with the terminal put back.
TEST_F(BackgroundTest, ASignalSentWhileStoppedIsHandledOnceItRuns) {
  shell.Run(Binary() + " &");
  ASSERT_TRUE(JobStopped()) << shell.pane.Dump();
  shell.Run("kill -USR1 %1");
  shell.Run("fg");
  EXPECT_TRUE(shell.Shows("User defined signal 1")) << shell.pane.Dump();
  EXPECT_TRUE(NoChildren()) << "still running";
  ExpectShellTerminalAsFound();
}

TEST_F(BackgroundTest, UnderTimeoutItEndsWhenTimeIsUp) {
  shell.Run("timeout 2 " + Binary() + "; echo status $?");
  EXPECT_TRUE(shell.Shows("status 124", seconds(8))) << shell.pane.Dump();
  ExpectShellTerminalAsFound();
}

// Started from a subshell that has gone, the program is in an orphaned
// process group: the terminal refuses its mode change (EIO).
TEST_F(BackgroundTest, ATerminalThatRefusesRawModeIsSaidAndNothingDrawn) {
  std::string err = shell.dir.File("err");
  std::string status = shell.dir.File("status");
  shell.Run("( (sleep 0.3; sh -c '" + Binary() + " 2>" + err + "; echo $? >" + status + "') & )");
  ASSERT_TRUE(shell.pane.WaitFor([&](const Rows&) { return !shell.dir.Read("status").empty(); }, seconds(5)))
      << shell.pane.Dump();
  EXPECT_EQ(shell.dir.Read("status"), "1\n");
  EXPECT_EQ(shell.dir.Read("err"), "zavelo: cannot set up the terminal: Input/output error\n");
  EXPECT_TRUE(shell.pane.CursorVisible());
  EXPECT_NE(shell.pane.Screen()[1].find("sleep 0.3"), std::string::npos) << "the screen was drawn on:\n"
                                                                          << shell.pane.Dump();
  ExpectShellTerminalAsFound();
}

// --- Signals from outside --------------------------------------------------

// A signal ignored when the program started stays ignored: the program goes
// on and answers its keys.
struct IgnoredCase {
  const char* name;
  const char* trap;
  int signo;
};

class IgnoredSignalTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredSignalTest, StaysIgnored) {
  PtyProcess program(Sh(std::string("trap '' ") + GetParam().trap + "; exec " + Binary()));
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt)) << program.output();
  program.Signal(GetParam().signo);
  program.Send("7\r");
  ASSERT_TRUE(WaitForPrompt(program, "PHILLY MIRACLE WHIP WREATH")) << "the program did not go on";
  std::optional<int> status = BreakAndEnd(program);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignalTest,
                         ::testing::Values(IgnoredCase{"HangUp", "HUP", SIGHUP},
                                           IgnoredCase{"Interrupt", "INT", SIGINT},
                                           IgnoredCase{"Terminate", "TERM", SIGTERM}),
                         [](const ::testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

// nohup ignores SIGHUP for the program: a hang-up signal does not end it,
// and it reads its input to the end.
TEST(NohupTest, AHangUpSignalDoesNotEndIt) {
  TempDir dir;
  std::string fifo = dir.File("input");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  PtyProcess program(Sh("cd " + Quote(dir.path()) + " && exec nohup " + Binary() + " <" + Quote(fifo)),
                     {.stderrFile = dir.File("err")});
  int input = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(input, 0);
  ASSERT_TRUE(program.ReadUntil([&](const std::string&) { return !dir.Read("nohup.out").empty(); }))
      << "no transcript in nohup.out";
  program.Signal(SIGHUP);
  EXPECT_FALSE(program.WaitForExit(milliseconds(300)).has_value()) << "ended by the hang-up signal";
  close(input);
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 1");
  EXPECT_NE(dir.Read("err").find("Input past end of file in ZAVELO"), std::string::npos) << dir.Read("err");
  ExpectTerminalGivenBack(program);
}

// With the terminal's output stopped, as by a terminal that does not read,
// an ending signal still ends the program at once, the modes put back.
class StalledOutputTest : public ::testing::TestWithParam<int> {};

TEST_P(StalledOutputTest, AnEndingSignalEndsItAtOnce) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  program.StopOutput(true);
  program.Send(std::string(300, 'a'));  // its echo waits for the terminal
  Pause(program, milliseconds(300));
  program.Signal(GetParam());
  std::optional<int> status = program.WaitForExit(seconds(2));
  program.StopOutput(false);
  ASSERT_TRUE(status.has_value()) << "still running 2 s after the signal";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << Describe(*status);
  EXPECT_TRUE(program.SettingsAsFound());
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledOutputTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Terminate" : "HangUp");
                         });

char ProcessState(int pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

TEST(StalledStopTest, AStopStopsItAtOnce) {
  ShellPane shell;
  shell.Run(Binary());
  ASSERT_TRUE(shell.pane.WaitForRow(17, kMenuPrompt)) << shell.pane.Dump();
  std::vector<int> children = shell.Children();
  ASSERT_EQ(children.size(), 1u);
  int tty = open(shell.pane.Tty().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(tty, 0);
  tcflow(tty, TCOOFF);
  shell.pane.Text(std::string(300, 'a'));
  std::this_thread::sleep_for(milliseconds(300));
  kill(children[0], SIGTSTP);
  auto until = std::chrono::steady_clock::now() + seconds(2);
  while (ProcessState(children[0]) != 'T' && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  char state = ProcessState(children[0]);
  tcflow(tty, TCOON);
  close(tty);
  EXPECT_EQ(state, 'T') << "not stopped 2 s after SIGTSTP";
  ASSERT_TRUE(shell.Shows("Stopped")) << shell.pane.Dump();
  shell.Run("kill -9 %1");
}

// --- The terminal going away -------------------------------------------------

// The program is not in the terminal's session (as under setsid), so no
// SIGHUP comes when the terminal hangs up: the hang-up itself ends it, as
// SIGHUP would; with SIGHUP ignored, as the end of its input.
struct HangUpCase {
  const char* name;
  const char* before;
  const char* end;
};

class HangUpTest : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUpTest, EndsTheProgram) {
  PtyProcess program(Sh(std::string(GetParam().before) + "exec " + Binary()), {.controlling = false});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt)) << program.output();
  program.HangUp();
  std::optional<int> status = program.WaitForExit(seconds(2));
  ASSERT_TRUE(status.has_value()) << "still running 2 s after the hang-up";
  EXPECT_EQ(Describe(*status), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Terminal, HangUpTest,
                         ::testing::Values(HangUpCase{"AsSighup", "", "signal 1"},
                                           HangUpCase{"WithSighupIgnored", "trap '' HUP; ", "exit 1"}),
                         [](const ::testing::TestParamInfo<HangUpCase>& info) { return std::string(info.param.name); });

// --- Scarce resources ----------------------------------------------------------

// Under a limit, the program either runs as usual or says in one line why
// it cannot, ends with status 1 and never touches the terminal. (Status
// 127: the shell could not start it at all.) A file-size limit that its
// redirected output passes ends it by SIGXFSZ, the terminal put back.
// What a limit gives: the program runs; it refuses, before the terminal is
// touched; the dynamic loader cannot even load the C library (status 127,
// as for any program); a file grown past its limit ends it by SIGXFSZ.
enum class Expect { Runs, Refuses, LoaderRefuses, EndsByFileSize };

struct LimitCase {
  const char* name;
  const char* limit;
  Expect expect;
};

class LimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitTest, RunsOrRefusesAsItSays) {
  const LimitCase& c = GetParam();
  if (Sanitized()) GTEST_SKIP() << "the sanitizers' own runtime needs more than these limits allow";
  TempDir dir;
  std::string redirect = c.expect == Expect::EndsByFileSize ? " >" + Quote(dir.File("out")) : "";
  PtyProcess program(Sh(std::string("ulimit ") + c.limit + "; exec " + Binary() + redirect),
                     {.stderrFile = dir.File("err")});
  if (c.expect != Expect::Runs) {
    std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "runs";
    std::string err = dir.Read("err");
    switch (c.expect) {
      case Expect::EndsByFileSize:
        EXPECT_EQ(Describe(*status), "signal " + std::to_string(SIGXFSZ));
        ExpectTerminalGivenBack(program);
        return;
      case Expect::Refuses:
        EXPECT_EQ(Describe(*status), "exit 1");
        EXPECT_EQ(err.rfind("zavelo: cannot start: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        break;
      default:
        EXPECT_EQ(Describe(*status), "exit 127") << err;
        EXPECT_NE(err.find("error while loading shared libraries"), std::string::npos) << err;
        break;
    }
    EXPECT_EQ(program.output(), "") << "the terminal was written to";
    EXPECT_TRUE(program.SettingsAsFound());
    return;
  }
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return ShowsText(out, kMenuPrompt); }))
      << program.output() << dir.Read("err");
  std::optional<int> status = BreakAndEnd(program);
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_EQ(Describe(*status), "exit 0") << dir.Read("err");
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LimitTest,
    ::testing::Values(LimitCase{"ThreeDescriptors", "-n 3", Expect::LoaderRefuses},
                      LimitCase{"FourDescriptors", "-n 4", Expect::Refuses},
                      LimitCase{"FiveDescriptors", "-n 5", Expect::Refuses},
                      LimitCase{"SixDescriptors", "-n 6", Expect::Runs},
                      LimitCase{"SevenDescriptors", "-n 7", Expect::Runs},
                      LimitCase{"EightDescriptors", "-n 8", Expect::Runs},
                      // The program maps the C and C++ runtimes; it starts
                      // from about 6.5 MB of address space on.
                      LimitCase{"Memory3000k", "-v 3000", Expect::LoaderRefuses},
                      LimitCase{"Memory8000k", "-v 8000", Expect::Runs},
                      LimitCase{"Memory10000k", "-v 10000", Expect::Runs},
                      LimitCase{"Memory16000k", "-v 16000", Expect::Runs},
                      LimitCase{"FileSizeOneBlock", "-f 1", Expect::EndsByFileSize},
                      LimitCase{"Stack28k", "-s 28", Expect::Refuses}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// --- Keypad-transmit mode ---------------------------------------------------------
// st sends ESC [ 3 ~ for Delete only in the mode its description switches
// on: the program switches it on once the first screen is out, and every
// end switches it off again with the rest of the restore.

bool ShowsReply(PtyProcess& program, const std::string& reply) {
  return program.ReadUntil(
      [&](const std::string& out) { return Replay(out).Row(17) == std::string(kMenuPrompt) + " " + reply; });
}

enum class End { Normal, Break, Terminate };

struct KeypadCase {
  const char* name;
  End end;
  const char* status;
};

void PrintTo(const KeypadCase& c, std::ostream* out) { *out << c.name; }

class KeypadTransmitTest : public ::testing::TestWithParam<KeypadCase> {};

TEST_P(KeypadTransmitTest, OnWhileRunningOffAtTheEnd) {
  const std::string on = "\x1b[?1h\x1b=";  // st-256color's smkx and rmkx
  const std::string off = "\x1b[?1l\x1b>";
  PtyProcess program({"env", "TERM=st-256color", Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt)) << program.output();
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return Replay(out).keypadTransmit(); }))
      << "keypad-transmit mode never switched on";
  program.Send("\x1b[3~");  // Delete, as the mode makes st send it: no key typed in
  program.Send("k");
  ASSERT_TRUE(ShowsReply(program, "k")) << Replay(program.output()).Row(17);
  std::optional<int> status;
  switch (GetParam().end) {
    case End::Normal:
      program.Send("\x7fQUIT\r");
      ASSERT_TRUE(WaitForPrompt(program, "Please press ENTER"));
      program.Send("\r");
      status = program.WaitForExit();
      break;
    case End::Break: status = BreakAndEnd(program); break;
    case End::Terminate:
      program.Signal(SIGTERM);
      status = program.WaitForExit();
      break;
  }
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_EQ(Describe(*status), GetParam().status);
  const std::string& out = program.output();
  EXPECT_EQ(out.find(on), out.rfind(on)) << "switched on more than once";
  EXPECT_NE(out.rfind(off), std::string::npos);
  EXPECT_GT(out.rfind(off), out.rfind(on)) << "not switched off at the end";
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(Ends, KeypadTransmitTest,
                         ::testing::Values(KeypadCase{"Normal", End::Normal, "exit 0"},
                                           KeypadCase{"Break", End::Break, "exit 0"},
                                           KeypadCase{"Terminate", End::Terminate, "signal 15"}),
                         [](const ::testing::TestParamInfo<KeypadCase>& info) { return std::string(info.param.name); });

// A terminal type no description has: the decoder's own table alone, and
// no keypad mode switched.
TEST(KeypadTransmitTest, NoneForAnUnknownTerminalType) {
  PtyProcess program({"env", "TERM=no-such-terminal-type", Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt)) << program.output();
  program.Send("12\x1b[D\x1b[3~");  // Left, then Delete: "1"
  ASSERT_TRUE(ShowsReply(program, "1")) << Replay(program.output()).Row(17);
  std::optional<int> status = BreakAndEnd(program);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  EXPECT_EQ(program.output().find("\x1b[?1h"), std::string::npos);
  EXPECT_EQ(program.output().find("\x1b="), std::string::npos);
  ExpectTerminalGivenBack(program);
}

// --- The terminal as another program left it -----------------------------------

// Another program has made the terminal's shared description non-blocking:
// a short stall of the terminal is waited out, not taken for a failure.
TEST(NonBlockingTerminalTest, AShortStallIsWaitedOut) {
  PtyProcess program({Binary()}, {.nonBlocking = true});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt)) << program.output();
  program.StopOutput(true);
  program.Send("abc");
  std::this_thread::sleep_for(milliseconds(300));
  program.StopOutput(false);
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return ShowsText(out, "Your Selection > ? abc"); }))
      << "the echo never came";
  std::optional<int> status = BreakAndEnd(program);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
}

// A closed standard output is output that cannot be written.
TEST(ClosedStdoutTest, IsReportedWithStatus1) {
  TempDir dir;
  PtyProcess program(Sh("exec " + Binary() + " >&-"), {.stderrFile = dir.File("err")});
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 1");
  EXPECT_EQ(dir.Read("err"), "zavelo: cannot write to standard output: Bad file descriptor\n");
  ExpectTerminalGivenBack(program);
}

// A closed standard input is input that cannot be read.
TEST(ClosedStdinTest, IsReportedWithItsErrorNumber) {
  TempDir dir;
  PtyProcess program(Sh("exec " + Binary() + " <&- >" + Quote(dir.File("out"))), {.stderrFile = dir.File("err")});
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 1");
  EXPECT_EQ(dir.Read("err"), "Input past end of file in ZAVELO at 0001:0009\n");
  ExpectTerminalGivenBack(program);
}

// A Linux release is not a version of the system the program needs.
TEST(SystemCheckTest, AnOldKernelReleasePasses) {
  PtyProcess program({"setarch", "x86_64", "--uname-2.6", Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt)) << program.output();
  std::optional<int> status = BreakAndEnd(program);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
}

// --- What reaches the shell afterwards -------------------------------------------

// Keys typed to the program are the program's: what it has not read when it
// ends is dropped, not run by the shell.
// Typed ahead at the closing prompt, all at once: ENTER and a line meant
// for no one. The terminal has every byte before the program reads the
// first, and what comes after the program reads nothing of it: here cat,
// taking whatever is there, as a shell's line editor does.
TEST(AfterTheEndTest, KeysTypedAheadDoNotReachTheShell) {
  TempDir dir;
  PtyProcess program(Sh(Quote(Binary()) + "; stty -icanon min 0 time 10; cat > " + Quote(dir.File("after"))));
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  program.Send("QUIT\r");
  ASSERT_TRUE(WaitForPrompt(program, "Please press ENTER")) << program.output();
  program.Send("\r" + std::string(300, 'a') + "; echo LEAKED\r");
  std::optional<int> status = program.WaitForExit(seconds(5));
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_EQ(dir.Read("after"), "") << "read after the program's end";
}

// A message written while the terminal is raw ends its line there, so the
// shell's prompt comes back at the start of a line.
TEST(AfterTheEndTest, AMessageInRawModeEndsItsLine) {
  ShellPane shell;
  shell.Run(Binary() + " | head -c 10 >/dev/null");
  ASSERT_TRUE(shell.pane.WaitForRow(1, kMenuPrompt)) << shell.pane.Dump();
  shell.pane.Text("1");
  shell.pane.Keys({"Enter"});
  const std::string message = "zavelo: cannot write to standard output: Broken pipe";
  ASSERT_TRUE(shell.Shows(message)) << shell.pane.Dump();
  ASSERT_TRUE(shell.pane.WaitFor([&](const Rows& rows) {
    auto at = std::find(rows.begin(), rows.end(), message);
    return at != rows.end() && at + 1 != rows.end() && *(at + 1) == "$";
  })) << "the message or the prompt does not start a line:\n"
      << shell.pane.Dump();
}

}  // namespace
}  // namespace zavelo::e2e
