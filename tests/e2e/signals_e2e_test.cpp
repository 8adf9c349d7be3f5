// Signals sent to the real program: it gives the terminal back as it found
// it, and ends by the signal; a stop and a resize leave it able to go on.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "expected_screens.h"
#include "pty_run.h"

namespace zavelo::e2e {
namespace {

// What the program is doing when the signal arrives: waiting at the menu, waiting at a recipe
// page's prompt, or held by the pause key.
enum class Where { Menu, PagePrompt, Paused };

struct SignalCase {
  const char* name;
  int signo;
  Where where;
};

class EndingSignalTest : public ::testing::TestWithParam<SignalCase> {};

// Brings the program to the wanted state, sends the signal, then checks both how the process ended
// and what it left of the terminal. Where::Menu needs no step of its own, as the first wait
// already ends there.
TEST_P(EndingSignalTest, RestoresTheTerminalAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  if (c.where == Where::PagePrompt) {
    program.Send("2\r");
    ASSERT_TRUE(WaitForPrompt(program, "ENJOY! When finished"));
  }
  if (c.where == Where::Paused) {
    // The pause key comes with the keys before it: the break check takes it
    // before line entry reads them, so the program waits paused at the menu.
    program.Send("2\r\x13");
    // This wait is meant to fail: 300 ms without the page shows that the pause took hold. Without
    // the check, the paused cases could pass while testing a page prompt.
    ASSERT_FALSE(program.ReadUntil([](const std::string& out) { return ShowsText(out, "ENJOY!"); },
                                   std::chrono::milliseconds(300)))
        << "the page was drawn: the program was not paused";
  }
  program.Signal(c.signo);
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "did not end";
  // The process must be killed by this very signal; a handler that tidied up and then called exit
  // would fail here, whatever its exit code.
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signo) << Describe(*status);
  ExpectTerminalGivenBack(program);
}

// The cases go beyond the usual ending signals to others whose default action also ends a process,
// and to the first, the sixth and the last real-time signal. The names become parts of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalTest,
    ::testing::Values(SignalCase{"TermAtTheMenu", SIGTERM, Where::Menu},
                      SignalCase{"TermAtAPagePrompt", SIGTERM, Where::PagePrompt},
                      SignalCase{"TermWhilePaused", SIGTERM, Where::Paused},
                      SignalCase{"HupAtTheMenu", SIGHUP, Where::Menu},
                      SignalCase{"HupAtAPagePrompt", SIGHUP, Where::PagePrompt},
                      SignalCase{"HupWhilePaused", SIGHUP, Where::Paused},
                      SignalCase{"SegvAtTheMenu", SIGSEGV, Where::Menu},
                      SignalCase{"SegvAtAPagePrompt", SIGSEGV, Where::PagePrompt},
                      SignalCase{"QuitAtTheMenu", SIGQUIT, Where::Menu},
                      SignalCase{"Usr1AtTheMenu", SIGUSR1, Where::Menu},
                      SignalCase{"Usr2WhilePaused", SIGUSR2, Where::Paused},
                      SignalCase{"AlarmAtAPagePrompt", SIGALRM, Where::PagePrompt},
                      SignalCase{"VirtualAlarmAtTheMenu", SIGVTALRM, Where::Menu},
                      SignalCase{"ProfilerAtTheMenu", SIGPROF, Where::Menu},
                      SignalCase{"BadSystemCallAtTheMenu", SIGSYS, Where::Menu},
                      SignalCase{"TrapAtTheMenu", SIGTRAP, Where::Menu},
                      SignalCase{"IoAtTheMenu", SIGIO, Where::Menu},
                      SignalCase{"PowerAtTheMenu", SIGPWR, Where::Menu},
                      SignalCase{"StackFaultAtTheMenu", SIGSTKFLT, Where::Menu},
                      SignalCase{"CpuLimitAtTheMenu", SIGXCPU, Where::Menu},
                      SignalCase{"FileSizeLimitAtTheMenu", SIGXFSZ, Where::Menu},
                      SignalCase{"AbortAtAPagePrompt", SIGABRT, Where::PagePrompt},
                      SignalCase{"FirstRealTimeAtTheMenu", SIGRTMIN, Where::Menu},
                      SignalCase{"SixthRealTimeWhilePaused", SIGRTMIN + 5, Where::Paused},
                      SignalCase{"LastRealTimeAtAPagePrompt", SIGRTMAX, Where::PagePrompt}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(InterruptTest, SigintIsTheBreakKey) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?"));
  program.Signal(SIGINT);
  // The first wait also asks that the output end with the cursor shown; the second accepts the
  // message alone.
  ASSERT_TRUE(WaitForPrompt(program, "Hit any key to return to system") ||
              program.ReadUntil([](const std::string& out) { return ShowsText(out, "Hit any key"); }));
  EXPECT_TRUE(ShowsText(program.output(), "Your Selection > ? *Break*"));
  // Each round gives the program 50 ms to end and sends another x if it has not. An empty optional
  // counts as false, but one holding status 0 counts as true, so a normal exit ends the loop.
  std::optional<int> status;
  while (!(status = program.WaitForExit(std::chrono::milliseconds(50)))) program.Send("x");
  // Unlike the signals above, SIGINT must lead to a normal exit with status 0.
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
}

TEST(ResizeTest, ASmallerTerminalSaysWhyAndBackShowsTheWholePageAgain) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("15");
  program.pane.Keys({"Enter"});
  Rows page = expected::Page(15, 1);
  // The steps below copy the first 20 rows and write to index 22, so the page must have all its
  // rows.
  ASSERT_EQ(page.size(), 25u);
  ASSERT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == page; })) << program.pane.Dump();
  // Sent without Enter, so that the reply is still being edited when the size changes.
  program.pane.Text("typed");
  program.pane.Resize(60, 20);
  // Clipped, with the reason on the top row.
  Rows clipped(page.begin(), page.begin() + 20);
  // The message is exactly 60 characters long, so the cut to 60 columns below leaves it whole.
  clipped[0] = "zavelo: needs a terminal of 80x24 or more; this one is 60x20";
  for (std::string& row : clipped) {
    row = row.substr(0, 60);
    // The cut can leave blanks at the end of a row, so they are trimmed again. For a row with
    // nothing but blanks, find_last_not_of gives npos, adding 1 wraps it to 0, and the row becomes
    // empty.
    row = row.substr(0, row.find_last_not_of(' ') + 1);
  }
  ASSERT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == clipped; })) << program.pane.Dump();
  program.pane.Resize(80, 25);
  // Index 22 is row 23, which the 20-row terminal could not show; the typed reply must come back
  // with the page.
  page[22] = "typed";
  EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == page; })) << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorRow(), 23);
  // Five letters from column 1 leave the cursor in column 6.
  EXPECT_EQ(program.pane.CursorColumn(), 6);
  program.pane.Keys({"C-\\"});
  program.PressUntilEnded("Enter");
  EXPECT_EQ(program.Status(), 0);
  EXPECT_TRUE(program.TerminalAsFound());
}

// In an interactive shell: the program is stopped, the shell has its
// terminal back as it was, and fg brings the page back with the reply typed
// so far. The stop comes from SIGTSTP, or from Ctrl+Z at the reply, or from
// Ctrl+Z typed with the keys that draw the page.
enum class StopBy { Signal, CtrlZAtTheReply, CtrlZWhileDrawing };

class StopTest : public ::testing::TestWithParam<StopBy> {};

TEST_P(StopTest, StoppedAndResumedFromTheShell) {
  ShellPane shell;
  TempDir& dir = shell.dir;
  // stty -g prints the settings as one line of text, so files taken at different moments can be
  // compared as strings.
  shell.Run("stty -g > " + dir.File("before") + "; clear; " + Binary() + "; stty -g > " + dir.File("after"));
  ASSERT_TRUE(shell.pane.WaitForRow(17, "Your Selection > ?")) << shell.pane.Dump();
  Rows page = expected::Page(4, 1);
  ASSERT_EQ(page.size(), 25u);
  if (GetParam() == StopBy::CtrlZWhileDrawing) {
    // The keys go out together with no wait for the page and no reply typed, so this case expects
    // an empty reply after fg.
    shell.pane.Keys({"4", "Enter", "C-z"});
  } else {
    shell.pane.Text("4");
    shell.pane.Keys({"Enter"});
    ASSERT_TRUE(shell.pane.WaitFor([&](const Rows& rows) { return rows == page; })) << shell.pane.Dump();
    shell.pane.Text("abc");
    ASSERT_TRUE(shell.pane.WaitForRow(19, "abc"));
    std::vector<int> children = shell.Children();
    // With exactly one child, children[0] can only be the program, and the signal below goes to
    // the right process.
    ASSERT_EQ(children.size(), 1u) << "no program under the shell";
    if (GetParam() == StopBy::Signal) {
      kill(children[0], SIGTSTP);
    } else {
      shell.pane.Keys({"C-z"});
    }
  }
  ASSERT_TRUE(shell.Shows("Stopped")) << shell.pane.Dump();
  shell.Run("stty -g > " + dir.File("stopped"));
  // The redirection creates the file before stty writes to it, so the wait is for content and not
  // for the file to exist.
  ASSERT_TRUE(shell.pane.WaitFor([&](const Rows&) { return !dir.Read("stopped").empty(); }));
  EXPECT_EQ(dir.Read("stopped"), dir.Read("before")) << "the shell did not get its terminal back";

  shell.Run("fg");
  std::string reply = GetParam() == StopBy::CtrlZWhileDrawing ? "" : "abc";
  // Index 18 is row 19, where this page takes its reply. The stored page is otherwise unchanged,
  // so any shell text left on the screen would fail the comparison.
  page[18] = reply;
  EXPECT_TRUE(shell.pane.WaitFor([&](const Rows& rows) { return rows == page; })) << shell.pane.Dump();
  shell.pane.Text("d");
  EXPECT_TRUE(shell.pane.WaitForRow(19, reply + "d")) << shell.pane.Dump();
  // The reply, one more letter and the step to the next column: 3 + 2 = 5 after "abcd", 0 + 2 = 2
  // after "d" alone.
  EXPECT_EQ(shell.pane.CursorColumn(), static_cast<int>(reply.size()) + 2);
  shell.pane.Keys({"Enter"});
  // Enter must lead on to the next page, which shows that the resumed program still acts on its
  // keys. The check for empty rows guards rows[0].
  ASSERT_TRUE(shell.pane.WaitFor([](const Rows& rows) { return !rows.empty() && rows[0] == "PINWHEELS (continued)"; }))
      << shell.pane.Dump();
  shell.pane.Keys({"C-\\"});
  EXPECT_TRUE(shell.pane.WaitFor([&](const Rows&) {
    // The condition acts as well as tests: each time it is tried with the file still empty, it
    // presses x, because the wait after a break ends only on a key.
    if (dir.Read("after").empty()) shell.pane.Keys({"x"});
    return !dir.Read("after").empty();
  }));
  EXPECT_EQ(dir.Read("after"), dir.Read("before"));
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
                         ::testing::Values(StopBy::Signal, StopBy::CtrlZAtTheReply, StopBy::CtrlZWhileDrawing),
                         [](const ::testing::TestParamInfo<StopBy>& info) {
                           switch (info.param) {
                             case StopBy::Signal: return std::string("BySigtstp");
                             case StopBy::CtrlZAtTheReply: return std::string("ByCtrlZAtTheReply");
                             case StopBy::CtrlZWhileDrawing: return std::string("ByCtrlZWhileDrawing");
                           }
                           // Reached only by a value outside the three enumerators; without it,
                           // control could run off the end of a function that must return a
                           // string.
                           return std::string();
                         });

}  // namespace
}  // namespace zavelo::e2e
