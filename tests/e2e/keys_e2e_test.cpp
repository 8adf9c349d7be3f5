// Keys as a terminal delivers them to the real program: several in one read,
// strings that are not keys, standard input that cannot be read or never
// ends, and the wait for a key after each kind of stop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "pty_run.h"

namespace zavelo::e2e {
namespace {

constexpr const char* kMenuPrompt = "Your Selection > ?";
constexpr const char* kFirstPagePrompt = "Press ENTER when ready to continue to next step";
constexpr const char* kHitAnyKey = "Hit any key to return to system";

// Reads until row shows exactly text.
bool WaitForRow(PtyProcess& program, int row, const std::string& text) {
  return program.ReadUntil([&](const std::string& out) { return Replay(out).Row(row) == text; });
}

// The keys go in one write, so the program reads them together; after them
// "k" is typed, which a program left paused would swallow. A reply of k then
// shows recipe 1, which a stopped program would not.
struct OneReadCase {
  const char* name;
  const char* variant;  // the program, or one with a printer that fails
  std::string keys;
  const char* row17;
};

void PrintTo(const OneReadCase& c, std::ostream* out) { *out << c.name; }

class KeysInOneReadTest : public ::testing::TestWithParam<OneReadCase> {};

TEST_P(KeysInOneReadTest, MeanWhatTheyMeanTypedApart) {
  const OneReadCase& c = GetParam();
  PtyProcess program({c.variant[0] == '\0' ? Binary() : Variant(c.variant)});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  program.Send(c.keys);
  program.Send("k");
  EXPECT_TRUE(WaitForRow(program, 17, c.row17)) << Replay(program.output()).Row(17);
  program.Send("\r");
  EXPECT_TRUE(WaitForPrompt(program, kFirstPagePrompt)) << Replay(program.output()).Row(18);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysInOneReadTest,
    ::testing::Values(OneReadCase{"PauseThenTwoKeys", "", "\x13zq", "Your Selection > ? qk"},
                      OneReadCase{"PauseThenOneKey", "", "\x13x", "Your Selection > ? k"},
                      // Echo on and off again: nothing is sent to the printer, which would fail.
                      OneReadCase{"PrinterKeyTwice", "zavelo_printer_full", "\x10\x10", "Your Selection > ? k"},
                      OneReadCase{"BreakWhilePaused", "", "\x13\x1c", "Your Selection > ? k"}),
    [](const ::testing::TestParamInfo<OneReadCase>& info) { return std::string(info.param.name); });

// Replies, reports and markers a terminal or multiplexer may send (mode
// reports among them: a sequence with an intermediate byte, such as the $ of
// ESC [ ? 2004 ; 1 $ y, is one), around a pasted 7: only the 7 reaches the
// line.
TEST(NotKeysTest, StringsAndReportsAreDroppedWhole) {
  const std::string E = "\x1b";
  const std::string ST = E + "\\";
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  program.Send(E + "]11;rgb:0000/0000/0000" + ST + E + "]10;rgb:ffff/ffff/ffff\a" + E + "P1$r0;1m" + ST +
               E + "_Gi=31;OK" + ST + E + "^note" + ST + E + "Xtext" + ST + E + "[M #!" + E + "[<0;10;5M" +
               E + "[32;10;5M" + E + "[I" + E + "[O" + E + "[?2004;1$y" + E + "[?1;2$y" + E + "[2;2$y" +
               E + "[200~" + "7" + E + "[201~");
  EXPECT_TRUE(WaitForRow(program, 17, "Your Selection > ? 7")) << Replay(program.output()).Row(17);
  program.Send("\r");
  EXPECT_TRUE(WaitForPrompt(program, "When finished, press ENTER to return to Main Menu."))
      << Replay(program.output()).Row(1);
  EXPECT_TRUE(Replay(program.output()).faults.empty()) << Replay(program.output()).faults.front();
}

// xterm with its Sun function-key layout (xterm -kt sun) keeps TERM=xterm,
// whose description knows none of its ESC [ n z keys: the built-in table
// does. Each starts from "abc def ghi" with the cursor on the f, in
// overwrite mode; then the key, then X.
struct SunKeyCase {
  const char* name;
  const char* bytes;
  const char* line;  // the reply after the key and the X
  int column;        // the cursor's column after them
  int bells;
};

void PrintTo(const SunKeyCase& c, std::ostream* out) { *out << c.name; }

class SunKeysTest : public ::testing::TestWithParam<SunKeyCase> {};

TEST_P(SunKeysTest, AtTheMenuReply) {
  const SunKeyCase& c = GetParam();
  PtyProcess program({"env", "TERM=xterm", Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  program.Send("abc def ghi\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D");
  ASSERT_TRUE(WaitForRow(program, 17, "Your Selection > ? abc def ghi"));
  program.Send(std::string(c.bytes) + "X");
  std::string row = "Your Selection > ? " + std::string(c.line);
  EXPECT_TRUE(program.ReadUntil([&](const std::string& out) {
    VtEmulator terminal = Replay(out);
    return terminal.Row(17) == row && terminal.column() == c.column;
  })) << Replay(program.output()).Row(17) << ", cursor at column " << Replay(program.output()).column();
  EXPECT_EQ(Replay(program.output()).bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SunKeysTest,
    ::testing::Values(SunKeyCase{"Home", "\x1b[214z", "Xbc def ghi", 21, 0},
                      SunKeyCase{"End", "\x1b[220z", "abc def ghiX", 32, 0},
                      SunKeyCase{"CtrlEnd", "\x1b[220;5z", "abc deX", 27, 0},
                      SunKeyCase{"Insert", "\x1b[2z", "abc deXf ghi", 27, 0},
                      SunKeyCase{"Delete", "\x1b[3z", "abc deXghi", 27, 0},
                      SunKeyCase{"PgUp", "\x1b[216z", "abc deX ghi", 27, 1},
                      SunKeyCase{"PgDn", "\x1b[222z", "abc deX ghi", 27, 1},
                      SunKeyCase{"F1", "\x1b[224z", "abc deX ghi", 27, 0},
                      SunKeyCase{"F10", "\x1b[233z", "abc deX ghi", 27, 0},
                      SunKeyCase{"F11", "\x1b[192z", "abc deX ghi", 27, 0},
                      SunKeyCase{"F12", "\x1b[193z", "abc deX ghi", 27, 0}),
    [](const ::testing::TestParamInfo<SunKeyCase>& info) { return std::string(info.param.name); });

// A standard input that cannot be read is reported with the read's error
// number; only a true end gives 0000.
struct ReadErrorCase {
  const char* name;
  int error;
};

void PrintTo(const ReadErrorCase& c, std::ostream* out) { *out << c.name; }

class ReadErrorTest : public ::testing::TestWithParam<ReadErrorCase> {};

std::string Report(int error) {
  char report[64];
  std::snprintf(report, sizeof report, "Input past end of file in ZAVELO at 0001:%04X", error);
  return report;
}

TEST_P(ReadErrorTest, IsReportedWithItsErrorNumber) {
  TempDir dir;
  std::vector<std::string> argv{Binary()};
  PtyOptions options;
  options.stderrFile = dir.File("err");
  switch (GetParam().error) {
    case EISDIR:  // zavelo < folder
      options.stdinFile = dir.path();
      break;
    case EBADF:  // zavelo 0> file: open only for writing, as nohup leaves it
      argv = {"/bin/sh", "-c", "exec \"$0\" 0>\"$1\"", Binary(), dir.File("written")};
      break;
    default:  // an empty file
      options.stdinFile = "/dev/null";
  }
  PtyProcess program(argv, options);
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "did not end";
  EXPECT_EQ(Describe(*status), "exit 1");
  EXPECT_EQ(dir.Read("err"), Report(GetParam().error) + "\n");
  EXPECT_TRUE(ShowsText(program.output(), Report(GetParam().error)));
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadErrorTest,
                         ::testing::Values(ReadErrorCase{"AFolder", EISDIR}, ReadErrorCase{"WriteOnly", EBADF},
                                           ReadErrorCase{"TheTrueEnd", 0}),
                         [](const ::testing::TestParamInfo<ReadErrorCase>& info) {
                           return std::string(info.param.name);
                         });

// A file of count bytes of 'a'.
void WriteLetters(const std::string& path, long long count) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(1 << 20, 'a');
  for (long long left = count; left > 0;) {
    ssize_t n = write(fd, block.data(), static_cast<std::size_t>(std::min<long long>(left, block.size())));
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << "cannot write " << path;
    left -= n;
  }
  close(fd);
}

// A line far longer than a reply, as zavelo < file: it keeps its 255
// characters, the rest are refused, and the end of input is reported; the
// terminal gets one short burst of beeps for them, not millions. (That no
// number of refused keys can overflow a count of them is the bell count's
// own unit test: it never counts past what a second may have.)
TEST(LongInputTest, ALineOfSixteenMebicharacters) {
  TempDir dir;
  WriteLetters(dir.File("line"), 16LL << 20);
  PtyProcess program({Binary()}, {.stdinFile = dir.File("line")});
  std::optional<int> status = program.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value()) << "still running after 60 s";
  EXPECT_EQ(Describe(*status), "exit 1");
  VtEmulator terminal = Replay(program.output());
  EXPECT_EQ(terminal.Row(17), "Your Selection > ? " + std::string(61, 'a'));
  EXPECT_EQ(terminal.Row(20), std::string(34, 'a'));
  EXPECT_EQ(terminal.Row(21), Report(0));
  EXPECT_GE(terminal.bells, 1);
  EXPECT_LE(terminal.bells, 8192);
  ExpectTerminalGivenBack(program);
}

// Writes count bytes of 'a' to fd from a thread of its own, then closes it.
// SIGPIPE is blocked there, so a reader that has gone ends the writing.
class Feeder {
 public:
  Feeder(int fd, long long count)
      : thread_([fd, count] {
          sigset_t pipe;
          sigemptyset(&pipe);
          sigaddset(&pipe, SIGPIPE);
          pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
          const std::string block(1 << 16, 'a');
          for (long long left = count; left > 0;) {
            ssize_t n = write(fd, block.data(), static_cast<std::size_t>(std::min<long long>(left, block.size())));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            left -= n;
          }
          close(fd);
        }) {}
  ~Feeder() { thread_.join(); }

 private:
  std::thread thread_;
};

// Refused keys through a pipe, as cat file | zavelo: frames come as often as
// the pipe runs dry, but the beeps stay a few thousand a second, not one for
// each of 64 MiB of refused keys.
TEST(LongInputTest, APipeOfRefusedKeysBeepsAtABoundedRate) {
  constexpr long long kLetters = 64LL << 20;
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  auto started = std::chrono::steady_clock::now();
  PtyProcess program({Binary()}, {.stdinFile = "/dev/fd/" + std::to_string(fds[0])});
  close(fds[0]);
  std::optional<int> status;
  {
    Feeder feeder(fds[1], kLetters);
    status = program.WaitForExit(std::chrono::seconds(60));
    if (!status) program.Signal(SIGKILL);
  }
  ASSERT_TRUE(status.has_value()) << "still running after 60 s";
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
  EXPECT_EQ(Describe(*status), "exit 1");
  VtEmulator terminal = Replay(program.output());
  EXPECT_EQ(terminal.Row(21), Report(0));
  EXPECT_GE(terminal.bells, 1);
  EXPECT_LE(terminal.bells, 8192 * (seconds.count() + 1)) << "in " << seconds.count() << " s";
}

// Bytes outside ASCII are characters of the locale's character set, each
// refused with a beep. xterm sending 8-bit bytes gives e1 b1 for Alt+a,
// Alt+1: in the C locale two characters, in UTF-8 the start of one. The
// same from the terminal and from redirected standard input.
struct LocaleCase {
  const char* name;
  const char* locale;
  bool redirected;
  int beeps;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, EightBitBytesAreItsCharacters) {
  const LocaleCase& c = GetParam();
  const std::string bytes = "\xe1\xb1";
  TempDir dir;
  PtyOptions options;
  if (c.redirected) {
    int fd = open(dir.File("input").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    options.stdinFile = dir.File("input");
  }
  PtyProcess program({"env", std::string("LC_ALL=") + c.locale, Binary()}, options);
  if (c.redirected) {
    std::optional<int> status = program.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "did not end";
    EXPECT_EQ(Describe(*status), "exit 1");
    EXPECT_TRUE(ShowsText(program.output(), Report(0)));
  } else {
    ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
    program.Send(bytes);
    program.Send("k");
    ASSERT_TRUE(WaitForRow(program, 17, "Your Selection > ? k")) << Replay(program.output()).Row(17);
  }
  EXPECT_EQ(Replay(program.output()).bells, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest,
                         ::testing::Values(LocaleCase{"CTyped", "C", false, 2},
                                           LocaleCase{"CRedirected", "C", true, 2},
                                           LocaleCase{"Utf8Typed", "C.UTF-8", false, 1},
                                           LocaleCase{"Utf8Redirected", "C.UTF-8", true, 1}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// Whatever the stop, the cursor shows while "Hit any key to return to
// system" waits for its key, as at every other wait for a key.
struct StopCase {
  const char* name;
  const char* variant;
  std::string keys;  // empty: SIGINT
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class HitAnyKeyTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(HitAnyKeyTest, ShowsTheCursorWhileItWaits) {
  const StopCase& c = GetParam();
  PtyProcess program({c.variant[0] == '\0' ? Binary() : Variant(c.variant)});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  if (c.keys.empty()) {
    program.Signal(SIGINT);
  } else {
    program.Send(c.keys);
  }
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return ShowsText(out, kHitAnyKey); }));
  program.ReadUntil([](const std::string&) { return false; }, std::chrono::milliseconds(300));
  VtEmulator terminal = Replay(program.output());
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_EQ(terminal.Row(terminal.row()), kHitAnyKey);
  EXPECT_EQ(terminal.column(), 32);
  while (!program.WaitForExit(std::chrono::milliseconds(50))) program.Send("x");
  ExpectTerminalGivenBack(program);
}

// At that wait the pause key does not pause, and neither it nor the break
// key counts as the key: after them, one key ends the program, status 0.
struct LastWaitCase {
  const char* name;
  std::string keys;
};

void PrintTo(const LastWaitCase& c, std::ostream* out) { *out << c.name; }

class LastWaitTest : public ::testing::TestWithParam<LastWaitCase> {};

TEST_P(LastWaitTest, OneKeyAfterTheBreakAndPauseKeysEndsIt) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  program.Send("\x1c");
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return ShowsText(out, kHitAnyKey); }));
  // Past the moment in which the wait drops the keys typed.
  program.ReadUntil([](const std::string&) { return false; }, std::chrono::milliseconds(600));
  program.Send(GetParam().keys);
  EXPECT_FALSE(program.WaitForExit(std::chrono::milliseconds(300))) << "ended by a key that does not count";
  program.Send("x");
  std::optional<int> status = program.WaitForExit(std::chrono::seconds(2));
  ASSERT_TRUE(status.has_value()) << "one key did not end it";
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(Keys, LastWaitTest,
                         ::testing::Values(LastWaitCase{"PauseKey", "\x13"}, LastWaitCase{"PauseKeyTwice", "\x13\x13"},
                                           LastWaitCase{"BreakKey", "\x1c"},
                                           LastWaitCase{"PauseThenBreakKey", "\x13\x1c"}),
                         [](const ::testing::TestParamInfo<LastWaitCase>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    Stops, HitAnyKeyTest,
    ::testing::Values(StopCase{"BreakKey", "", "12\x1c"}, StopCase{"CtrlC", "", "12\x03"},
                      StopCase{"Sigint", "", ""}, StopCase{"PrinterFailure", "zavelo_printer_full", "\x10" "2\r"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavelo::e2e
