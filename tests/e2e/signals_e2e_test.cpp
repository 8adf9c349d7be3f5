// Signals sent to the real program: it gives the terminal back as it found
// it, and ends by the signal; a stop and a resize leave it able to go on.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/catalogue.h"
#include "pty_run.h"

namespace zavelo::e2e {
namespace {

enum class Where { Menu, PagePrompt, Paused };

struct SignalCase {
  const char* name;
  int signo;
  Where where;
};

class EndingSignalTest : public ::testing::TestWithParam<SignalCase> {};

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
    ASSERT_FALSE(program.ReadUntil([](const std::string& out) { return ShowsText(out, "ENJOY!"); },
                                   std::chrono::milliseconds(300)))
        << "the page was drawn: the program was not paused";
  }
  program.Signal(c.signo);
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signo) << Describe(*status);
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalTest,
    ::testing::Values(SignalCase{"TermAtTheMenu", SIGTERM, Where::Menu},
                      SignalCase{"TermAtAPagePrompt", SIGTERM, Where::PagePrompt},
                      SignalCase{"TermWhilePaused", SIGTERM, Where::Paused},
                      SignalCase{"HupAtTheMenu", SIGHUP, Where::Menu},
                      SignalCase{"HupAtAPagePrompt", SIGHUP, Where::PagePrompt},
                      SignalCase{"HupWhilePaused", SIGHUP, Where::Paused},
                      SignalCase{"SegvAtTheMenu", SIGSEGV, Where::Menu},
                      SignalCase{"SegvAtAPagePrompt", SIGSEGV, Where::PagePrompt}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(InterruptTest, SigintIsTheBreakKey) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?"));
  program.Signal(SIGINT);
  ASSERT_TRUE(WaitForPrompt(program, "Hit any key to return to system") ||
              program.ReadUntil([](const std::string& out) { return ShowsText(out, "Hit any key"); }));
  EXPECT_TRUE(ShowsText(program.output(), "Your Selection > ? *Break*"));
  std::optional<int> status;
  while (!(status = program.WaitForExit(std::chrono::milliseconds(50)))) program.Send("x");
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
}

const browser::Page& PageOf(int recipe, int page) {
  return catalogue::Catalogue().recipe(recipe).pages[static_cast<std::size_t>(page - 1)];
}

Rows PageRows(const browser::Page& page) {
  Rows rows(page.lines.begin(), page.lines.end());
  rows.emplace_back(page.prompt.text);
  rows.resize(25);
  return rows;
}

TEST(ResizeTest, ASmallerTerminalAndBackShowsTheWholePageAgain) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("15");
  program.pane.Keys({"Enter"});
  Rows page = PageRows(PageOf(15, 1));
  ASSERT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == page; })) << program.pane.Dump();
  program.pane.Text("typed");
  program.pane.Resize(60, 20);
  Rows clipped(page.begin(), page.begin() + 20);
  for (std::string& row : clipped) {
    row = row.substr(0, 60);
    row = row.substr(0, row.find_last_not_of(' ') + 1);
  }
  ASSERT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == clipped; })) << program.pane.Dump();
  program.pane.Resize(80, 25);
  page[22] = "typed";
  EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == page; })) << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorRow(), 23);
  EXPECT_EQ(program.pane.CursorColumn(), 6);
  program.pane.Keys({"C-\\"});
  program.PressUntilEnded("Enter");
  EXPECT_EQ(program.Status(), 0);
  EXPECT_TRUE(program.TerminalAsFound());
}

// In an interactive shell: the program is stopped at a page prompt, the shell
// has its terminal back, and fg brings the page back with the reply typed so far.
TEST(StopTest, StoppedAndResumedFromTheShell) {
  TempDir dir;
  TmuxPane shell("env PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(shell.WaitFor([](const Rows& rows) { return !rows.empty() && rows[0] == "$"; }))
      << shell.Dump();
  shell.Text("stty -g > " + dir.File("before") + "; clear; " + Binary() +
             "; stty -g > " + dir.File("after") + "; echo done");
  shell.Keys({"Enter"});
  ASSERT_TRUE(shell.WaitForRow(17, "Your Selection > ?")) << shell.Dump();
  shell.Text("4");
  shell.Keys({"Enter"});
  Rows page = PageRows(PageOf(4, 1));
  ASSERT_TRUE(shell.WaitFor([&](const Rows& rows) { return rows == page; })) << shell.Dump();
  shell.Text("abc");
  ASSERT_TRUE(shell.WaitForRow(19, "abc"));

  std::string children = ReadFile("/proc/" + std::to_string(shell.pid()) + "/task/" +
                                  std::to_string(shell.pid()) + "/children");
  ASSERT_FALSE(children.empty()) << "no program under the shell";
  int program = std::stoi(children);
  kill(program, SIGTSTP);
  ASSERT_TRUE(shell.WaitFor([](const Rows& rows) {
    for (const std::string& row : rows) {
      if (row.find("Stopped") != std::string::npos) return true;
    }
    return false;
  })) << shell.Dump();
  shell.Text("stty -g > " + dir.File("stopped"));
  shell.Keys({"Enter"});
  ASSERT_TRUE(shell.WaitFor([&](const Rows&) { return !dir.Read("stopped").empty(); }));
  EXPECT_EQ(dir.Read("stopped"), dir.Read("before")) << "the shell did not get its terminal back";

  shell.Text("fg");
  shell.Keys({"Enter"});
  page[18] = "abc";
  EXPECT_TRUE(shell.WaitFor([&](const Rows& rows) { return rows == page; })) << shell.Dump();
  shell.Text("d");
  EXPECT_TRUE(shell.WaitForRow(19, "abcd")) << shell.Dump();
  shell.Keys({"Enter"});
  ASSERT_TRUE(shell.WaitFor([](const Rows& rows) { return !rows.empty() && rows[0] == "PINWHEELS (continued)"; }))
      << shell.Dump();
  shell.Keys({"C-\\"});
  EXPECT_TRUE(shell.WaitFor([&](const Rows&) {
    if (dir.Read("after").empty()) shell.Keys({"x"});
    return !dir.Read("after").empty();
  }));
  EXPECT_EQ(dir.Read("after"), dir.Read("before"));
}

}  // namespace
}  // namespace zavelo::e2e
