// Where output goes and in what order: standard output and standard error
// sharing one file, beeps, a terminal that stops reading before a fatal
// signal, and a terminal that cannot move the cursor.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>

#include "pty_run.h"

namespace zavelo::e2e {
namespace {

// The screens' lines of the session QUIT, ENTER: the menu, then the closing
// screen.
std::string MenuLines() {
  std::string all = Expected("quit_redirected.out");
  return all.substr(0, all.find("Thank you"));
}
std::string ClosingLines() {
  std::string all = Expected("quit_redirected.out");
  return all.substr(all.find("Thank you"));
}

// Runs a shell command with no terminal at all.
int RunWithoutTerminal(const std::string& script) {
  int status = -1;
  Capture({"setsid", "-w", "sh", "-c", script}, &status);
  return status;
}

// Standard output and standard error in one file: every line of the
// transcript is there before the message that ends the program, an error
// report or the break (Ctrl+C in redirected input).
struct OneFileCase {
  const char* name;
  const char* input;
  const char* shape;   // the command, with %s for the program and %f for the file
  const char* status;  // the command's: a pipeline's is its last program's
  const char* last;    // the file's last line
};

void PrintTo(const OneFileCase& c, std::ostream* out) { *out << c.name; }

class OneFileTest : public ::testing::TestWithParam<OneFileCase> {};

TEST_P(OneFileTest, TheTranscriptComesBeforeTheMessage) {
  const OneFileCase& c = GetParam();
  TempDir dir;
  std::string command = c.shape;
  command.replace(command.find("%s"), 2, Quote(Binary()));
  command.replace(command.find("%f"), 2, Quote(dir.File("log")));
  EXPECT_EQ(Describe(RunWithoutTerminal("printf '" + std::string(c.input) + "' | " + command)), c.status);
  std::string log = dir.Read("log");
  ASSERT_TRUE(log.ends_with(c.last)) << log;
  EXPECT_TRUE(log.starts_with(MenuLines())) << log;
  EXPECT_NE(log.find("MIRACLE WHIP WREATH"), std::string::npos) << log;
}

constexpr const char* kPastEnd = "Input past end of file in ZAVELO at 0001:0000\n";

INSTANTIATE_TEST_SUITE_P(
    Files, OneFileTest,
    ::testing::Values(OneFileCase{"ReportRedirected", "7\\n", "%s > %f 2>&1", "exit 1", kPastEnd},
                      OneFileCase{"ReportThroughAPipe", "7\\n", "%s 2>&1 | cat > %f", "exit 0", kPastEnd},
                      OneFileCase{"BreakRedirected", "7\\n\\003", "%s > %f 2>&1", "exit 0", "*Break*\n"}),
    [](const ::testing::TestParamInfo<OneFileCase>& info) { return std::string(info.param.name); });

// A beep is for the person at the terminal: never in the transcript.
TEST(BeepTest, GoesToTheTerminalWhileOutputIsRedirected) {
  TempDir dir;
  PtyProcess program({Binary()}, {.stdoutFile = dir.File("out")});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  program.Send("\x1b[A");  // Up is refused
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return out.find('\a') != std::string::npos; }))
      << "no beep on the terminal";
  program.Send("\x1c");
  ASSERT_TRUE(program.WaitForExit().has_value());
  EXPECT_EQ(dir.Read("out").find('\a'), std::string::npos);
}

TEST(BeepTest, WithoutATerminalThereIsNone) {
  TempDir dir;
  std::string input = dir.File("in");
  std::string line(300, 'x');
  Capture({"sh", "-c", "printf '%s\\n%s\\n' " + line + " QUIT > " + Quote(input)});
  int status = RunWithoutTerminal(Quote(Binary()) + " < " + Quote(input) + " > " + Quote(dir.File("out")) + " 2> " +
                                  Quote(dir.File("err")));
  EXPECT_EQ(Describe(status), "exit 1");  // the input ends at the closing prompt
  EXPECT_EQ(dir.Read("err"), kPastEnd);
  EXPECT_EQ(dir.Read("out").find('\a'), std::string::npos);
}

// A terminal that stops reading while the program draws, then a fatal
// signal: what the program wrote is still queued in the terminal, and the
// restore must be the last thing it reads, not a frame that hides the cursor.
TEST(StalledTerminalTest, TheRestoreIsTheLastThingItReads) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  // Recipe 1's pages and the menu, one screen after another, each drawn
  // before the next key comes: far more than the terminal holds, while
  // nothing reads it.
  for (int key = 0; key < 60; ++key) {
    program.Send("\r");
    usleep(5 * 1000);
  }
  program.Signal(SIGTERM);
  usleep(300 * 1000);  // the terminal still reads nothing while the program ends
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << Describe(*status);
  ExpectTerminalGivenBack(program);
}

// A terminal whose description has no cursor addressing (Emacs's shell, a
// serial line) keeps its own line editing: the screens come as plain lines
// with the prompts, the replies are read as lines, and the break keys work.
std::string WithoutOwnCarriageReturns(std::string text) {
  // The terminal's own output processing makes each CR LF a CR CR LF.
  for (std::size_t at; (at = text.find("\r\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST(LineTerminalTest, TheScreensAsPlainLines) {
  PtyProcess program({"env", "TERM=dumb", Binary()});
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return out.ends_with("Your Selection > ? "); }))
      << program.output();
  program.Send("QUIT\r");
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return out.find("Please press ENTER") != std::string::npos; }))
      << program.output();
  program.Send("\r");
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  EXPECT_EQ(WithoutOwnCarriageReturns(program.output()),
            MenuLines() + "Your Selection > ? QUIT\r\n" + ClosingLines() + "\r\n");
  EXPECT_TRUE(program.SettingsAsFound());
}

TEST(LineTerminalTest, ARefusedReplyIsAskedAgain) {
  PtyProcess program({"env", "TERM=dumb", Binary()});
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return out.ends_with("Your Selection > ? "); }));
  program.Send("5,6\r");
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) {
    return WithoutOwnCarriageReturns(out).ends_with("? 5,6\r\n\r\nRedo from start\r\nYour Selection > ? ");
  })) << program.output();
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForExit().has_value());
}

class LineTerminalBreakTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LineTerminalBreakTest, StopsWithBreak) {
  PtyProcess program({"env", "TERM=dumb", Binary()});
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return out.ends_with("Your Selection > ? "); }));
  program.Send("12");
  program.Send(GetParam());
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  EXPECT_TRUE(WithoutOwnCarriageReturns(program.output()).ends_with("*Break*\r\n")) << program.output();
  EXPECT_EQ(program.output().find('\x1b'), std::string::npos) << "an escape sequence was sent";
  EXPECT_TRUE(program.SettingsAsFound());
}

INSTANTIATE_TEST_SUITE_P(Keys, LineTerminalBreakTest, ::testing::Values("\x03", "\x1c"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] == '\x03' ? "CtrlC" : "CtrlBackslash");
                         });

}  // namespace
}  // namespace zavelo::e2e
