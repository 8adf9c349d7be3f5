// Orders of events on the real program, under an interactive shell: stops
// and continues in every order, resizes while stopped or paused, stops the
// program did not ask for. Whatever came in between, once the program is in
// the foreground again it shows the screen and the reply as they were, in
// raw mode with keypad-transmit mode on. The races run in rounds.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>

#include "e2e.h"
#include "expected_screens.h"

namespace zavelo::e2e {
namespace {

constexpr const char* kPrompt = "Your Selection > ? ";

// The menu as the program draws it, with the reply typed so far.
Rows MenuWith(const std::string& reply) {
  Rows rows = expected::ScreenFile("menu.txt");
  rows.resize(25);
  rows[16] = kPrompt + reply;
  return rows;
}

// The program under the shell, at the menu with the reply typed so far.
class ShellProgram {
 public:
  ShellProgram() {
    shell_.Run("stty -g > " + dir().File("before") + "; clear; " + Binary() + "; stty -g > " +
               dir().File("after"));
    EXPECT_TRUE(shell_.pane.WaitForRow(17, "Your Selection > ?")) << shell_.pane.Dump();
  }

  TmuxPane& pane() { return shell_.pane; }
  TempDir& dir() { return shell_.dir; }
  ShellPane& shell() { return shell_; }

  void Type(const std::string& text) {
    reply_ += text;
    pane().Text(text);
  }
  bool ShowsMenu() const {
    return shell_.pane.WaitFor([&](const Rows& rows) { return rows == MenuWith(reply_); });
  }
  // Back in the foreground: the menu and the reply, the cursor after it, in
  // keypad-transmit mode, and the terminal not as the shell had it.
  void ExpectBack(const std::string& round) {
    EXPECT_TRUE(ShowsMenu()) << round << ": not drawn again\n" << shell_.pane.Dump();
    EXPECT_EQ(shell_.pane.CursorColumn(), static_cast<int>(std::string(kPrompt).size() + reply_.size()) + 1)
        << round;
    EXPECT_TRUE(shell_.pane.KeypadOn()) << round << ": keypad-transmit mode off";
    EXPECT_NE(Settings(), dir().Read("before")) << round << ": the terminal is as the shell had it";
  }
  // The terminal's settings now, read from outside.
  std::string Settings() const { return Capture({"stty", "-F", shell_.pane.Tty(), "-g"}); }
  // Stopped, with the terminal as the shell had it when it ran the program.
  void ExpectStopped(const std::string& round) {
    EXPECT_TRUE(shell_.Shows("Stopped")) << round << "\n" << shell_.pane.Dump();
    EXPECT_FALSE(shell_.pane.KeypadOn()) << round << ": keypad-transmit mode left on";
    EXPECT_TRUE(shell_.pane.CursorVisible()) << round << ": the cursor left hidden";
    std::string file = "stopped" + std::to_string(++stops_);
    shell_.Run("stty -g > " + dir().File(file));
    EXPECT_TRUE(shell_.pane.WaitFor([&](const Rows&) { return !dir().Read(file).empty(); }));
    EXPECT_EQ(dir().Read(file), dir().Read("before")) << round << ": the shell did not get its terminal back";
  }
  // The shell clears its screen, so that the next "Stopped" is a new one.
  void Shell(const std::string& line) { shell_.Run("clear; " + line); }
  // A command that gives the shell back, waited for.
  bool ShellCommand(const std::string& line) {
    std::string done = "done " + std::to_string(++commands_);
    Shell(line + "; echo " + done);
    return shell_.Shows(done);
  }
  // The break key, one more key, and the terminal as it was found.
  void End() {
    pane().Keys({"C-\\"});
    EXPECT_TRUE(pane().WaitFor([&](const Rows&) {
      if (dir().Read("after").empty()) pane().Keys({"x"});
      return !dir().Read("after").empty();
    })) << pane().Dump();
    EXPECT_EQ(dir().Read("after"), dir().Read("before"));
  }

 private:
  ShellPane shell_;
  std::string reply_;
  int stops_ = 0;
  int commands_ = 0;
};

// How the program is stopped, and let go on before fg brings it back.
// SIGSTOP cannot be handled: the terminal stays as the program had it while
// it is stopped, and only what comes after is checked.
struct ContinueCase {
  const char* name;
  bool bySigstop;
  const char* command;  // empty: straight to fg
};

void PrintTo(const ContinueCase& c, std::ostream* out) { *out << c.name; }

class StopContinueTest : public ::testing::TestWithParam<ContinueCase> {};

TEST_P(StopContinueTest, FgBringsBackTheScreenEveryRound) {
  const ContinueCase& c = GetParam();
  ShellProgram program;
  for (int round = 1; round <= 6; ++round) {
    std::string name = "round " + std::to_string(round);
    program.Type(std::string(1, static_cast<char>('a' + round - 1)));
    ASSERT_TRUE(program.ShowsMenu()) << name << "\n" << program.pane().Dump();
    if (c.bySigstop) {
      std::vector<int> children = program.shell().Children();
      ASSERT_EQ(children.size(), 1u) << "no program under the shell";
      kill(children[0], SIGSTOP);
      ASSERT_TRUE(program.shell().Shows("Stopped")) << name << "\n" << program.pane().Dump();
    } else {
      program.pane().Keys({"C-z"});
      program.ExpectStopped(name);
    }
    if (*c.command != '\0') {
      ASSERT_TRUE(program.ShellCommand(c.command)) << program.pane().Dump();
    }
    program.Shell("fg");
    program.ExpectBack(name);
    if (::testing::Test::HasFailure()) return;
  }
  program.Type("z");
  EXPECT_TRUE(program.ShowsMenu()) << program.pane().Dump();
  program.End();
}

INSTANTIATE_TEST_SUITE_P(Stops, StopContinueTest,
                         ::testing::Values(ContinueCase{"Fg", false, ""}, ContinueCase{"Bg", false, "bg"},
                                           ContinueCase{"KillCont", false, "kill -CONT %1; sleep 0.2"},
                                           ContinueCase{"BgThenTyping", false, "bg; sleep 0.2; echo typed"},
                                           ContinueCase{"SigstopFg", true, ""},
                                           ContinueCase{"SigstopBg", true, "bg; sleep 0.2"},
                                           ContinueCase{"SigstopKillCont", true, "kill -CONT %1; sleep 0.2"}),
                         [](const ::testing::TestParamInfo<ContinueCase>& info) {
                           return std::string(info.param.name);
                         });

// A stop the program did not ask for is a stop all the same: the terminal
// is given back first.
class ForeignStopTest : public ::testing::TestWithParam<int> {};

TEST_P(ForeignStopTest, GivesTheTerminalBackAndFgBringsItBack) {
  ShellProgram program;
  program.Type("ab");
  ASSERT_TRUE(program.ShowsMenu()) << program.pane().Dump();
  std::vector<int> children = program.shell().Children();
  ASSERT_EQ(children.size(), 1u) << "no program under the shell";
  kill(children[0], GetParam());
  program.ExpectStopped(strsignal(GetParam()));
  program.Shell("fg");
  program.ExpectBack(strsignal(GetParam()));
  program.End();
}

INSTANTIATE_TEST_SUITE_P(Stops, ForeignStopTest, ::testing::Values(SIGTTIN, SIGTTOU, SIGTSTP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// The size is read again on every continue: a resize while stopped is seen.
TEST(ResizeWhileStoppedTest, TheNoticeComesAndGoesWithTheSize) {
  ShellProgram program;
  program.Type("ab");
  ASSERT_TRUE(program.ShowsMenu()) << program.pane().Dump();
  for (int round = 1; round <= 3; ++round) {
    std::string name = "round " + std::to_string(round);
    program.pane().Keys({"C-z"});
    program.ExpectStopped(name);
    program.pane().Resize(70, 20);
    program.Shell("fg");
    EXPECT_TRUE(program.pane().WaitForRow(1, "zavelo: needs a terminal of 80x24 or more; this one is 70x20"))
        << name << "\n" << program.pane().Dump();
    program.pane().Keys({"C-z"});
    program.ExpectStopped(name);
    program.pane().Resize(80, 25);
    program.Shell("fg");
    program.ExpectBack(name);
    if (::testing::Test::HasFailure()) return;
  }
  program.End();
}

// Ctrl+S stops all drawing until the next key: a resize meanwhile is drawn
// when the pause ends.
TEST(ResizeWhilePausedTest, IsDrawnWhenThePauseEnds) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("ab");
  ASSERT_TRUE(program.pane.WaitForRow(17, std::string(kPrompt) + "ab"));
  program.pane.Keys({"C-s"});
  program.pane.Resize(70, 20);
  EXPECT_FALSE(program.pane.WaitFor(
      [](const Rows& rows) { return !rows.empty() && rows[0].starts_with("zavelo: needs"); },
      std::chrono::milliseconds(700)))
      << "drawn while paused:\n" << program.pane.Dump();
  program.pane.Keys({"x"});
  EXPECT_TRUE(program.pane.WaitForRow(1, "zavelo: needs a terminal of 80x24 or more; this one is 70x20"))
      << program.pane.Dump();
  program.pane.Resize(80, 25);
  EXPECT_TRUE(program.pane.WaitForRow(17, std::string(kPrompt) + "ab")) << program.pane.Dump();
  program.pane.Keys({"C-\\"});
  program.PressUntilEnded("Enter");
  EXPECT_EQ(program.Status(), 0);
  EXPECT_TRUE(program.TerminalAsFound());
}

// However narrow the terminal, its top row gives its size.
class NarrowNoticeTest : public ::testing::TestWithParam<int> {};

TEST_P(NarrowNoticeTest, TheTopRowGivesTheSize) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  int columns = GetParam();
  program.pane.Resize(columns, 17);
  std::string size = std::to_string(columns) + "x17";
  EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) {
    return !rows.empty() && rows[0].size() <= static_cast<std::size_t>(columns) && rows[0].ends_with(size) &&
           rows[0].find("80x24") != std::string::npos;
  })) << program.pane.Dump();
  program.pane.Resize(80, 25);
  EXPECT_TRUE(program.pane.WaitForRow(1, MenuWith("")[0])) << program.pane.Dump();
  program.pane.Keys({"C-\\"});
  program.PressUntilEnded("Enter");
  EXPECT_EQ(program.Status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowNoticeTest, ::testing::Values(59, 55, 40, 30, 20));

}  // namespace
}  // namespace zavelo::e2e
