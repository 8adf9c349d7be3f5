// Output that cannot be written: standard output a closed pipe or a full
// disk, and printer devices that fail; and a run with no terminal at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "expected_screens.h"
#include "pty_run.h"

namespace zavelo::e2e {
namespace {

void ExpectEndsWithStatus1(PtyProcess& program) {
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_EQ(Describe(*status), "exit 1");
  ExpectTerminalGivenBack(program);
}

TEST(StdoutFaultTest, APipeNobodyReads) {
  TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  PtyProcess program({Binary()}, {.stdoutFd = fds[1], .stderrFile = dir.File("err")});
  close(fds[1]);
  ExpectEndsWithStatus1(program);
  EXPECT_EQ(dir.Read("err"), "zavelo: cannot write to standard output: Broken pipe\n");
}

TEST(StdoutFaultTest, AFullDisk) {
  TempDir dir;
  PtyProcess program({Binary()}, {.stdoutFile = "/dev/full", .stderrFile = dir.File("err")});
  ExpectEndsWithStatus1(program);
  EXPECT_EQ(dir.Read("err"), "zavelo: cannot write to standard output: No space left on device\n");
}

// With input redirected too, replies are there to be taken at once; none is
// taken once standard output has failed: the first failed write ends the
// program, with its message alone, whether a terminal is there or not.
struct RedirectedInputCase {
  const char* name;
  bool terminal;
};

void PrintTo(const RedirectedInputCase& c, std::ostream* os) { *os << c.name; }

class StdoutFaultWithInputTest : public ::testing::TestWithParam<RedirectedInputCase> {};

TEST_P(StdoutFaultWithInputTest, EndsAtTheFirstFailedWrite) {
  TempDir dir;
  {
    std::ofstream input(dir.File("in"), std::ios::binary);
    input << "QUIT\n";
  }
  std::string script = Quote(Binary()) + " <" + Quote(dir.File("in")) + " >/dev/full 2>" + Quote(dir.File("err"));
  int status = -1;
  if (GetParam().terminal) {
    PtyProcess program({"sh", "-c", script});
    ExpectEndsWithStatus1(program);
  } else {
    Capture({"setsid", "-w", "sh", "-c", script}, &status);
    EXPECT_EQ(Describe(status), "exit 1");
  }
  EXPECT_EQ(dir.Read("err"), "zavelo: cannot write to standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Runs, StdoutFaultWithInputTest,
                         ::testing::Values(RedirectedInputCase{"AtATerminal", true},
                                           RedirectedInputCase{"WithoutATerminal", false}),
                         [](const ::testing::TestParamInfo<RedirectedInputCase>& info) {
                           return std::string(info.param.name);
                         });

// Printer echo on, then a page of output: the first line echoed fails.
void EchoAPage(PtyProcess& program) {
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  program.Send("\x10");
  program.Send("2\r");
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return ShowsText(out, "Hit any key"); }))
      << Replay(program.output()).Row(18);
  while (!program.WaitForExit(std::chrono::milliseconds(50))) program.Send("x");
}

struct PrinterCase {
  const char* name;
  const char* variant;
  const char* report;
};

class PrinterDeviceTest : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterDeviceTest, ReportsTheFailureAndEndsWithStatus1) {
  TempDir dir;
  PtyProcess program({Variant(GetParam().variant)}, {.stderrFile = dir.File("err")});
  EchoAPage(program);
  ExpectEndsWithStatus1(program);
  EXPECT_EQ(dir.Read("err"), std::string(GetParam().report) + "\n");
  EXPECT_TRUE(ShowsText(program.output(), GetParam().report));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PrinterDeviceTest,
    ::testing::Values(PrinterCase{"OutOfPaper", "zavelo_printer_full", "Out of paper in ZAVELO at 0002:001C"},
                      PrinterCase{"Missing", "zavelo_printer_missing",
                                  "Device unavailable in ZAVELO at 0002:0002"}),
    [](const ::testing::TestParamInfo<PrinterCase>& info) { return std::string(info.param.name); });

// Built without libcups, a program that echoes to a print queue has no
// helper to reach it with: the printer is unavailable.
INSTANTIATE_TEST_SUITE_P(
    WithoutPrintHelper, PrinterDeviceTest,
    ::testing::Values(PrinterCase{"DefaultQueue", "zavelo_printer_no_helper",
                                  "Device unavailable in ZAVELO at 0002:0026"}),
    [](const ::testing::TestParamInfo<PrinterCase>& info) { return std::string(info.param.name); });

// The folder of the build's own where the variants above look for their
// devices ("missing", "denied"): made for a test, open to every user, and
// removed with what is in it at the end.
class DeviceFolder {
 public:
  DeviceFolder() {
    std::filesystem::create_directories(path_);
    chmod(path_.c_str(), 0755);
  }
  ~DeviceFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Device(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_ = BuildDir() + "/tests/printer-devices";
};

// The folder is there and writable: the program could make the device, and
// must not.
TEST(PrinterDeviceTest, AMissingDeviceIsNotCreated) {
  DeviceFolder devices;
  PtyProcess program({Variant("zavelo_printer_missing")});
  EchoAPage(program);
  EXPECT_FALSE(std::filesystem::exists(devices.Device("missing")));
}

// The device is a file its user may not write. Root may write anything, so
// run as root this runs as nobody, the program copied where nobody can run
// it, and the file one only root may write; run as another user, the file is
// one that user made read-only (or another user's).
TEST(PrinterDeviceTest, PermissionDenied) {
  constexpr uid_t kNobody = 65534;
  bool root = geteuid() == 0;
  TempDir dir;
  chmod(dir.path().c_str(), 0755);
  std::string copy = dir.File("zavelo");
  std::filesystem::copy_file(Variant("zavelo_printer_denied"), copy);
  chmod(copy.c_str(), 0755);
  DeviceFolder devices;
  std::string device = devices.Device("denied");
  int fd = open(device.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << "cannot make " << device << ": " << std::strerror(errno);
  close(fd);
  chmod(device.c_str(), root ? 0600 : 0400);
  PtyProcess program({copy}, {.stderrFile = dir.File("err"), .user = root ? kNobody : 0});
  EchoAPage(program);
  ExpectEndsWithStatus1(program);
  EXPECT_EQ(dir.Read("err"), "Permission denied in ZAVELO at 0002:000D\n");
}

// No terminal at all: the transcript on standard output is everything.
TEST(NoTerminalTest, RecipeSixteenAndBackFromTheTranscriptAlone) {
  TempDir dir;
  std::string script = "printf '16\\n\\n\\n\\nQUIT\\n\\n' | " + Quote(Binary()) + " >" + Quote(dir.File("out")) +
                       " 2>" + Quote(dir.File("err"));
  int status = -1;
  Capture({"setsid", "-w", "sh", "-c", script}, &status);
  EXPECT_EQ(Describe(status), "exit 0");
  std::string menu = Expected("quit_redirected.out").substr(0, Expected("quit_redirected.out").find("Thank you"));
  std::string transcript = menu;
  // Each of its pages puts its prompt on a row of its own, a line of its own.
  for (const expected::Rows& page : expected::PagesOf(16)) {
    transcript += expected::Lines(page, expected::PromptRow(page) + 1);
  }
  transcript += Expected("quit_redirected.out");
  EXPECT_EQ(dir.Read("out"), transcript);
  EXPECT_EQ(dir.Read("err"), "");
}

// A full walk of the catalogue under valgrind: no error, nothing lost, and
// the keyboard thread joined at the end. (The program linked dynamically:
// valgrind cannot follow malloc in a static one.)
TEST(LeakTest, AFullWalkUnderValgrind) {
  if (Sanitized()) GTEST_SKIP() << "valgrind does not run sanitized programs";
  TempDir dir;
  PtyProcess program({"valgrind", "--error-exitcode=99", "--leak-check=full",
                      "--show-leak-kinds=definite,indirect", "--errors-for-leak-kinds=definite,indirect",
                      "--log-file=" + dir.File("valgrind"), Variant("zavelo_dynamic")});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  program.Send("1\r");
  for (int page = 1; page <= 25; ++page) {
    ASSERT_TRUE(program.ReadUntilEnds(kCursorShown, std::chrono::seconds(20))) << "page " << page;
    program.Send("x\r");
  }
  ASSERT_TRUE(WaitForPrompt(program, "Please press ENTER"));
  program.Send("\r");
  std::optional<int> status = program.WaitForExit(std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0") << dir.Read("valgrind");
  EXPECT_NE(dir.Read("valgrind").find("ERROR SUMMARY: 0 errors"), std::string::npos) << dir.Read("valgrind");
}

}  // namespace
}  // namespace zavelo::e2e
