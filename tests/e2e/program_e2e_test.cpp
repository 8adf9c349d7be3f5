// The real program in a real terminal: the menu, line entry, the stops and
// the ends, and redirected input and output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>
#include <string>

#include "e2e.h"

namespace zavelo::e2e {
namespace {

// Splits at newlines: a final newline adds no extra row, while blank lines inside stay as empty
// rows, so the result can be compared with a whole screen by ==.
Rows ExpectedRows(const std::string& name) {
  std::istringstream lines(Expected(name));
  Rows rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

constexpr const char* kHitAnyKey = "Hit any key to return to system";

TEST(ProgramTest, ShowsTheMenuWithTheCursorAfterThePrompt) {
  ProgramPane program;
  Rows menu = ExpectedRows("menu.txt");
  // Comparing the whole screen makes the wait last until every row is in place, not just the
  // prompt.
  ASSERT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == menu; }))
      << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorRow(), 17);
  // Columns count from 1: the prompt is 18 characters and a space follows it, so the reply starts
  // in column 20.
  EXPECT_EQ(program.pane.CursorColumn(), 20);
}

TEST(ProgramTest, ARefusedLineIsAskedAgain) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("5,6");
  program.pane.Keys({"Enter"});
  // The refused line stays on row 17, row 18 is blank, the message takes row 19 and the prompt
  // returns on row 20. Screen() is indexed from 0, so rows[16] is row 17.
  ASSERT_TRUE(program.pane.WaitForRow(20, "Your Selection > ?")) << program.pane.Dump();
  Rows rows = program.pane.Screen();
  EXPECT_EQ(rows[16], "Your Selection > ? 5,6");
  EXPECT_EQ(rows[17], "");
  EXPECT_EQ(rows[18], "Redo from start");
  EXPECT_EQ(program.pane.CursorRow(), 20);
  EXPECT_EQ(program.pane.CursorColumn(), 20);
}

// The keys as tmux sends them: Home and End as ESC [ 1 ~ and ESC [ 4 ~.
TEST(ProgramTest, EditsWithTheTerminalsKeys) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("hello world");
  // Home and J overwrite the h, End and ! append, C-Left goes back to the start of "world!" and DC
  // deletes its w: "Jello orld!". F1, Up and M-a must change nothing.
  program.pane.Keys({"Home", "J", "End", "!", "C-Left", "DC", "F1", "Up", "M-a"});
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ? Jello orld!")) << program.pane.Dump();
  // Escape empties the line. After Home, y replaces x instead of pushing it right, so the insert
  // mode that IC switched on does not outlast the move.
  program.pane.Keys({"Escape", "IC", "x", "Home", "y"});
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ? y")) << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorColumn(), 21);
}

TEST(ProgramTest, CtrlCStopsAfterTheTypedTextAndOneKeyEndsIt) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("12");
  program.pane.Keys({"C-c"});
  ASSERT_TRUE(program.pane.WaitForRow(18, kHitAnyKey)) << program.pane.Dump();
  EXPECT_EQ(program.pane.Screen()[16], "Your Selection > ? 12*Break*");
  EXPECT_FALSE(program.Ended());
  program.PressUntilEnded("x");
  EXPECT_EQ(program.Status(), 0);
  EXPECT_TRUE(program.TerminalAsFound());
  // A key pressed again as the program ended is echoed by the terminal, now
  // cooked again, before or after the prompt; nothing else is on the row.
  std::string row = program.pane.Screen()[18];
  // "xxPROMPT$" becomes "PROMPT$", and the substr below cuts an x echoed after the prompt. A row
  // of x alone is erased entirely, and the comparison fails without throwing.
  row.erase(0, row.find_first_not_of('x'));
  EXPECT_EQ(row.substr(0, 7), "PROMPT$") << program.pane.Dump();
}

TEST(ProgramTest, CtrlBackslashStopsWhileLineEntryWaits) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Hex("1c");
  ASSERT_TRUE(program.pane.WaitForRow(18, kHitAnyKey)) << program.pane.Dump();
  EXPECT_EQ(program.pane.Screen()[16], "Your Selection > ? *Break*");
  // The break key does not count as the key that ends it.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until && !program.Ended()) program.pane.Hex("1c");
  // The break key was sent over and over for half a second, so one lost key cannot make this pass.
  EXPECT_FALSE(program.Ended());
  program.PressUntilEnded("Enter");
  EXPECT_EQ(program.Status(), 0);
  EXPECT_TRUE(program.TerminalAsFound());
  // The file is compared whole: the repeated break keys must not have added a second line.
  EXPECT_EQ(program.dir.Read("stderr"), "*Break*\n");
}

TEST(ProgramTest, QuitShowsTheClosingScreenWhichStaysAfterTheEnd) {
  ProgramPane program;
  ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?"));
  program.pane.Text("QUIT");
  program.pane.Keys({"Enter"});
  ASSERT_TRUE(program.pane.WaitForRow(9, "Please press ENTER and I'll return control of your computer to you."))
      << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorRow(), 10);
  EXPECT_EQ(program.pane.CursorColumn(), 1);
  program.pane.Keys({"Enter"});
  EXPECT_EQ(program.Status(), 0);
  EXPECT_TRUE(program.TerminalAsFound());
  Rows rows = program.pane.Screen();
  EXPECT_EQ(rows[0], "Thank you for using this delicious program. I hope that you enjoy the");
  EXPECT_EQ(rows[9], "");
  // The shell's prompt comes on row 11, below row 10 where the cursor waited, and the closing text
  // above it is not cleared.
  EXPECT_EQ(rows[10], "PROMPT$");
}

TEST(ProgramTest, ATerminalTooSmallIsRefused) {
  ProgramPane program(60, 20);
  EXPECT_EQ(program.Status(), 1);
  EXPECT_EQ(program.dir.Read("stderr"), "zavelo: needs a terminal of 80x24 or more; this one is 60x20\n");
  EXPECT_TRUE(program.TerminalAsFound());
  // The prompt on the first row shows that nothing was drawn before the refusal; the message
  // itself went to the stderr file.
  EXPECT_EQ(program.pane.Screen()[0], "PROMPT$");
}

// Detached, with no terminal at all: the transcript is all there is.
struct Detached {
  explicit Detached(const std::string& input) {
    // The input stands in single quotes and is printf's format: \\n in a test reaches printf as \n
    // and becomes a newline. It must hold no single quote and no % sign.
    std::string script = "printf '" + input + "' | " + Quote(Binary()) + " >" + Quote(dir.File("out")) +
                         " 2>" + Quote(dir.File("err"));
    // setsid starts a new session, which has no controlling terminal, and -w waits and passes on
    // the exit status. That is the program's own, as the last command of the pipe.
    Capture({"setsid", "-w", "sh", "-c", script}, &status);
  }
  TempDir dir;
  // A status that is never filled in stays -1, which fails the WIFEXITED checks.
  int status = -1;
};

TEST(RedirectedTest, OutputHoldsTheMenuAndClosingLinesWithCrLf) {
  // The first line answers the menu, the empty second one the closing prompt.
  Detached run("QUIT\\n\\n");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.dir.Read("out"), Expected("quit_redirected.out"));
  EXPECT_EQ(run.dir.Read("err"), "");
}

TEST(RedirectedTest, InputThatEndsEarlyIsReported) {
  // With no second line, the read at the closing prompt meets the end of the input.
  Detached run("QUIT\\n");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.dir.Read("err"), "Input past end of file in ZAVELO at 0001:0000\n");
}

}  // namespace
}  // namespace zavelo::e2e
