// How the program ends besides the normal way: the error reports, the
// refused system versions, and the exit status of each.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "expected_screens.h"
#include "scripted_run.h"

namespace zavelo::testing {
namespace {

// One errno the printer write fails with, and the words the report must open with. The test builds
// the rest of the report, so a case lists only what differs.
struct PrinterCase {
  int error;
  const char* message;
};

class PrinterFailureTest : public ::testing::TestWithParam<PrinterCase> {};

// The failure surfaces after the reply is complete on row 17, so the report takes the row below
// it, then a blank row, then the wait for a key. The final "x" answers that wait.
TEST_P(PrinterFailureTest, EndsWithTheReportAndStatus1) {
  const PrinterCase& c = GetParam();
  ScriptedPlatform platform;
  platform.FailPrinterWrite(c.error);
  platform.Press({kPrintEcho});
  platform.Type("QUIT\r");
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 1);
  char address[16];
  // The second half is errno in hexadecimal, padded to four digits: ENOSPC is 28 on Linux, which
  // gives "0002:001C".
  std::snprintf(address, sizeof address, "0002:%04X", c.error);
  std::string report = std::string(c.message) + " in ZAVELO at " + address;
  EXPECT_EQ(platform.RowText(17), "Your Selection > ? QUIT");
  EXPECT_EQ(platform.RowText(18), report);
  EXPECT_EQ(platform.RowText(19), "");
  EXPECT_EQ(platform.RowText(20), "Hit any key to return to system");
  // Standard error gets the report alone, without the blank row or the request for a key.
  EXPECT_EQ(platform.stderrLines(), std::vector<std::string>{report});
}

// Several errnos share one message, so the number in the address is what tells them apart. The
// cases have no name generator, so gtest numbers them by position, and a case inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Errors, PrinterFailureTest,
    ::testing::Values(PrinterCase{ENOSPC, "Out of paper"}, PrinterCase{ETIMEDOUT, "Device timeout"},
                      PrinterCase{EAGAIN, "Device timeout"}, PrinterCase{EBUSY, "Device timeout"},
                      PrinterCase{EIO, "Device fault"}, PrinterCase{ENOENT, "Device unavailable"},
                      PrinterCase{ENXIO, "Device unavailable"}, PrinterCase{ENODEV, "Device unavailable"},
                      PrinterCase{EACCES, "Permission denied"}, PrinterCase{EPERM, "Permission denied"},
                      PrinterCase{EROFS, "Permission denied"}, PrinterCase{EINVAL, "Device I/O error"},
                      PrinterCase{EFBIG, "Device I/O error"}));

// A plain TEST can share this suite name because the parameterized cases are registered under
// "Errors/PrinterFailureTest".
TEST(PrinterFailureTest, AFailedOpenIsReportedAtTheFirstEchoedWrite) {
  ScriptedPlatform platform({.stdinIsConsole = false});
  platform.FailPrinterOpen(ENOENT);
  platform.SetStdin("QUIT\n\n");
  // The reply comes from redirected input, but the echo key is still a key press, tied here to
  // text on the screen.
  platform.WhenShown("What would you like to make today?", {kPrintEcho});
  ASSERT_EQ(RunScript(platform), 1);
  EXPECT_EQ(platform.RowText(18), "Device unavailable in ZAVELO at 0002:0002");
}

struct EndOfInputCase {
  const char* name;
  std::string input;
  // Counted from 1, as RowText counts.
  int reportRow;
};

class InputPastEndTest : public ::testing::TestWithParam<EndOfInputCase> {};

// With input redirected the report does not wait for a key.
TEST_P(InputPastEndTest, EndsWithTheReportAndStatus1) {
  ScriptedPlatform platform({.stdinIsConsole = false});
  platform.SetStdin(GetParam().input);
  ASSERT_EQ(RunScript(platform), 1);
  EXPECT_EQ(platform.RowText(GetParam().reportRow), "Input past end of file in ZAVELO at 0001:0000");
  EXPECT_EQ(platform.RowText(GetParam().reportRow + 1), "");
  EXPECT_TRUE(platform.sleeps().empty());
  EXPECT_EQ(platform.stderrLines(), std::vector<std::string>{"Input past end of file in ZAVELO at 0001:0000"});
}

// The menu prompt is on row 17, so an input that ends there is reported on row 18. "QUIT" without
// a line end lands there too: it does not count as a reply. "quit" with one does, and the report
// then comes at the closing prompt, on row 10.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputPastEndTest,
    ::testing::Values(EndOfInputCase{"Empty", "", 18}, EndOfInputCase{"NoLineEnd", "QUIT", 18},
                      EndOfInputCase{"AfterARefusedLine", "5,6\n", 21},
                      EndOfInputCase{"AtTheClosingPrompt", "quit\r\n", 10}),
    [](const ::testing::TestParamInfo<EndOfInputCase>& info) { return std::string(info.param.name); });

// A read that fails is not the end of input: the report gives its error
// number, as a folder (EISDIR) or a descriptor open only for writing (EBADF)
// leaves it.
class InputReadErrorTest : public ::testing::TestWithParam<int> {};

TEST_P(InputReadErrorTest, IsReportedWithTheErrorNumber) {
  ScriptedPlatform platform({.stdinIsConsole = false});
  platform.SetStdin("7\n");
  platform.FailStdinRead(GetParam());
  ASSERT_EQ(RunScript(platform), 1);
  char report[64];
  // EISDIR is 21 on Linux, so its report ends in "0001:0015"; a plain end of input has 0000 there.
  std::snprintf(report, sizeof report, "Input past end of file in ZAVELO at 0001:%04X", GetParam());
  EXPECT_EQ(platform.stderrLines(), std::vector<std::string>{report});
}

INSTANTIATE_TEST_SUITE_P(Errors, InputReadErrorTest, ::testing::Values(EISDIR, EBADF, EIO));

// Whatever the stop and wherever it came, the cursor shows while "Hit any
// key to return to system" waits, just after the text.
struct StopCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*script)(ScriptedPlatform&);
};

// gtest calls this to name the case in a failure message; without it the struct is printed as raw
// bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class HitAnyKeyTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(HitAnyKeyTest, ShowsTheCursorWhileItWaits) {
  ScriptedPlatform platform;
  GetParam().script(platform);
  platform.Type("x");
  // The status is left unchecked because it differs by case: a break ends with 0, a printer
  // failure with 1.
  RunScript(platform);
  ASSERT_FALSE(platform.waits().empty());
  const platform::ScreenShot& wait = platform.waits().back();
  EXPECT_EQ(wait.row(wait.cursorRow), "Hit any key to return to system");
  // The text is 31 characters long, so the cursor just after it stands in column 32.
  EXPECT_EQ(wait.cursorColumn, 32);
  EXPECT_TRUE(wait.cursorVisible);
  EXPECT_EQ(platform.burstsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, HitAnyKeyTest,
    ::testing::Values(
        StopCase{"BreakWhileDrawing", [](ScriptedPlatform& p) { p.WhenShown(expected::ScreenFile("menu.txt").at(2), {kBreak}); }},
        StopCase{"BreakAtAPrompt", [](ScriptedPlatform& p) { p.Press({kBreak}); }},
        StopCase{"CtrlCAtAPrompt", [](ScriptedPlatform& p) { p.Press({kCtrlC}); }},
        StopCase{"PrinterFailureAtAPrompt",
                 [](ScriptedPlatform& p) {
                   p.FailPrinterWrite(EIO);
                   p.Press({kPrintEcho});
                   p.Type("2\r");
                 }},
        StopCase{"PrinterFailureWhileDrawing",
                 [](ScriptedPlatform& p) {
                   // No reply is typed here: echo comes on while the menu is being drawn, so a
                   // menu line is what fails to print.
                   p.FailPrinterWrite(ENOSPC);
                   p.WhenShown(expected::ScreenFile("menu.txt").at(3), {kPrintEcho});
                 }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

struct VersionCase {
  int major;
  int minor;
  bool refusedWithMessage;
};

class OldSystemTest : public ::testing::TestWithParam<VersionCase> {};

// A refusal comes before the break watcher is installed and before anything reaches standard
// output, and it waits for no key.
TEST_P(OldSystemTest, IsRefusedWithStatus1) {
  ScriptedPlatform platform({.version = {GetParam().major, GetParam().minor}});
  ASSERT_EQ(RunScript(platform), 1);
  EXPECT_FALSE(platform.watcherInstalled());
  EXPECT_TRUE(platform.stdoutBytes().empty());
  platform::ScreenShot shot = platform.Shot();
  if (GetParam().refusedWithMessage) {
    EXPECT_EQ(shot.row(1), "");
    EXPECT_EQ(shot.row(2), "Requires DOS 2.10 or later");
    EXPECT_EQ(shot.cursorRow, 3);
    EXPECT_EQ(platform.stderrLines(), std::vector<std::string>{"Requires DOS 2.10 or later"});
  } else {
    // Below major version 2 the refusal is silent, and the exit status is its only sign.
    for (const std::string& row : shot.rows) EXPECT_EQ(row, "");
    EXPECT_EQ(shot.cursorRow, 1);
    EXPECT_TRUE(platform.stderrLines().empty());
  }
}

// The minor number is compared as a whole number, so {2, 9} is older than 2.10, not 2.90. {1, 99}
// shows that a high minor does not make up for a low major.
INSTANTIATE_TEST_SUITE_P(Versions, OldSystemTest,
                         ::testing::Values(VersionCase{1, 99, false}, VersionCase{0, 0, false},
                                           VersionCase{2, 0, true}, VersionCase{2, 9, true}));

class RecentSystemTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(RecentSystemTest, RunsTheBrowser) {
  ScriptedPlatform platform({.version = {GetParam().major, GetParam().minor}});
  platform.Type("QUIT\r");
  platform.Type("\r");
  EXPECT_EQ(RunScript(platform), 0);
}

// 2.10 is the lowest version accepted, and {3, 0} shows that the minor number no longer matters
// once the major is above 2.
INSTANTIATE_TEST_SUITE_P(Versions, RecentSystemTest,
                         ::testing::Values(VersionCase{2, 10, false}, VersionCase{2, 11, false},
                                           VersionCase{3, 0, false}, VersionCase{6, 1, false}));

}  // namespace
}  // namespace zavelo::testing
