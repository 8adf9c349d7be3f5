// Stops of the whole job, as a user's shell sees them: the program run
// under wrappers in the same job (sh -c, timeout, make), stopped with
// Ctrl+Z, continued with bg and fg; a start in the background with SIGTTOU
// ignored; keys typed in one burst with the suspend key; a terminal that
// stalls while read and drawn as lines, or without /proc. Races run in
// rounds, with the program squeezed onto one CPU beside busy loops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"
#include "pty_run.h"

namespace zavelo::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kMenuPrompt = "Your Selection > ?";
constexpr const char* kClosing = "Please press ENTER";

bool AnyRowHas(const Rows& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Busy loops on one CPU, for as long as they live, so that the program
// pinned there beside them has its threads taken turns with them.
class Squeeze {
 public:
  // The first CPU the tests may use.
  static int Cpu() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) return cpu;
    }
    return 0;
  }
  explicit Squeeze(int loops = 2) {
    int cpu = Cpu();
    for (int i = 0; i < loops; ++i) {
      pid_t pid = fork();
      if (pid == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
      }
      if (pid > 0) loops_.push_back(pid);
    }
  }
  ~Squeeze() {
    for (pid_t pid : loops_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  Squeeze(const Squeeze&) = delete;
  Squeeze& operator=(const Squeeze&) = delete;
  // The program's command, pinned to the busy loops' CPU.
  static std::string Pinned(const std::string& command) {
    return "taskset -c " + std::to_string(Cpu()) + " " + command;
  }

 private:
  std::vector<pid_t> loops_;
};

// An interactive shell with job control, bash or dash, its prompt "$ ".
// The program's line notes the terminal's settings as the shell gives them
// to a command, before and after.
class JobShell {
 public:
  explicit JobShell(const std::string& shell)
      : pane_("env PS1='$ ' " + std::string(shell == "bash" ? "bash --norc --noprofile -i" : "dash -i")) {
    EXPECT_TRUE(pane_.WaitFor([](const Rows& rows) { return !rows.empty() && rows[0] == "$"; })) << pane_.Dump();
  }

  TmuxPane& pane() { return pane_; }
  TempDir& dir() { return dir_; }
  void Run(const std::string& line) {
    pane_.Text(line);
    pane_.Keys({"Enter"});
  }
  // Runs command as the shell's job, the settings noted first. (A shell
  // goes on with the rest of a line when a job in it stops.)
  void RunNoted(const std::string& command) { Run("stty -g >" + dir_.File("before") + "; clear; " + command); }
  // The processes the shell runs, by id.
  std::vector<int> Children() const {
    std::istringstream ids(ReadFile("/proc/" + std::to_string(pane_.pid()) + "/task/" +
                                    std::to_string(pane_.pid()) + "/children"));
    std::vector<int> children;
    for (int id; ids >> id;) children.push_back(id);
    return children;
  }
  bool Ended() const {
    return pane_.WaitFor([&](const Rows&) { return Children().empty(); });
  }
  bool Shows(const std::string& text, milliseconds deadline = seconds(5)) const {
    return pane_.WaitFor([&](const Rows& rows) { return AnyRowHas(rows, text); }, deadline);
  }
  // The shell has the terminal back, with its settings as it gave them to
  // the program.
  void ExpectTerminalAsFound(const std::string& what) {
    std::string file = "noted" + std::to_string(++notes_);
    Run("stty -g >" + dir_.File(file));
    ASSERT_TRUE(pane_.WaitFor([&](const Rows&) { return !dir_.Read(file).empty(); })) << what << "\n" << pane_.Dump();
    EXPECT_EQ(dir_.Read(file), dir_.Read("before")) << what << ": the shell's terminal is not as it was";
    EXPECT_FALSE(pane_.KeypadOn()) << what << ": keypad-transmit mode left on";
  }
  bool Stopped() const { return Shows("Stopped"); }
  // The program has drawn its whole screen again, row holding text, over
  // what the shell wrote meanwhile.
  bool BackWith(int row, const std::string& text) const {
    return pane_.WaitFor([&](const Rows& rows) {
      return static_cast<int>(rows.size()) >= row && rows[row - 1] == text && !AnyRowHas(rows, "Stopped") &&
             !AnyRowHas(rows, "$ ");
    });
  }
  bool BackShowing(const std::string& text) const {
    return pane_.WaitFor([&](const Rows& rows) {
      return AnyRowHas(rows, text) && !AnyRowHas(rows, "Stopped") && !AnyRowHas(rows, "$ ");
    });
  }
  // The shell clears its screen first, so that what is seen next is new.
  void Fresh(const std::string& line) { Run("clear; " + line); }
  // The break key and one more key end the program; then the settings.
  void End() {
    pane_.Keys({"C-\\"});
    EXPECT_TRUE(pane_.WaitFor([&](const Rows&) {
      if (!Children().empty()) pane_.Keys({"x"});
      return Children().empty();
    })) << "did not end\n" << pane_.Dump();
    ExpectTerminalAsFound("after the end");
  }

 private:
  TempDir dir_;
  TmuxPane pane_;
  int notes_ = 0;
};

// --- Wrappers in the same job --------------------------------------------------

struct WrapperCase {
  const char* name;
  const char* shell;
  // The command line; $Z is the program, $D a folder for files.
  const char* command;
  // Pinned to one CPU beside busy loops, where that widens the race (for
  // timeout it narrows it).
  bool squeezed = true;
};

void PrintTo(const WrapperCase& c, std::ostream* out) { *out << c.name; }

std::string Expand(std::string command, const std::string& name, const std::string& value) {
  for (std::size_t at; (at = command.find(name)) != std::string::npos;) command.replace(at, name.size(), value);
  return command;
}

class WrapperTest : public ::testing::TestWithParam<WrapperCase> {
 protected:
  WrapperTest() : shell(GetParam().shell) {
    if (GetParam().squeezed) squeeze.emplace();
    std::string makefile = shell.dir().File("Makefile");
    int fd = open(makefile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string rules = "run:\n\t@" + Binary() + "\n";
    EXPECT_EQ(write(fd, rules.data(), rules.size()), static_cast<ssize_t>(rules.size()));
    close(fd);
    std::string command = Expand(Expand(GetParam().command, "$Z", Binary()), "$D", shell.dir().path());
    shell.RunNoted(squeeze ? Squeeze::Pinned(command) : command);
  }
  bool ShowsMenuWith(const std::string& reply) {
    return shell.pane().WaitForRow(17, std::string(kMenuPrompt) + (reply.empty() ? "" : " " + reply));
  }

  // The wrapper and the program on one CPU beside busy loops: the wrapper
  // stops at once, and the shell takes the terminal while the program is
  // still to give it back, unless it gives it back before the stop.
  std::optional<Squeeze> squeeze;
  JobShell shell;
};

// Ctrl+Z gives the shell its terminal back as it was, keypad-transmit mode
// off, however the program is wrapped; fg brings it back, and its end
// leaves the terminal as found.
TEST_P(WrapperTest, CtrlZGivesTheTerminalBackFirst) {
  ASSERT_TRUE(ShowsMenuWith("")) << shell.pane().Dump();
  for (int round = 1; round <= 4; ++round) {
    std::string name = "round " + std::to_string(round);
    shell.pane().Text(std::to_string(round));
    ASSERT_TRUE(ShowsMenuWith(std::to_string(round))) << name << "\n" << shell.pane().Dump();
    shell.pane().Keys({"C-z"});
    ASSERT_TRUE(shell.Stopped()) << name << "\n" << shell.pane().Dump();
    shell.ExpectTerminalAsFound(name);
    shell.Fresh("fg");
    ASSERT_TRUE(shell.BackWith(17, std::string(kMenuPrompt) + " " + std::to_string(round)))
        << name << ": not back\n" << shell.pane().Dump();
    EXPECT_TRUE(shell.pane().KeypadOn()) << name;
    shell.pane().Keys({"BSpace"});
    if (::testing::Test::HasFailure()) return;
  }
  shell.End();
}

class WrapperBgTest : public WrapperTest {};

// Continued in the background, the program stops its whole job again, as
// the terminal stops a job that touches it from its background: the shell
// sees the job stopped, and its fg brings the program back.
TEST_P(WrapperBgTest, CtrlZThenBgThenFgBringsItBack) {
  ASSERT_TRUE(ShowsMenuWith("")) << shell.pane().Dump();
  shell.pane().Text("3");
  ASSERT_TRUE(ShowsMenuWith("3")) << shell.pane().Dump();
  shell.pane().Keys({"C-z"});
  ASSERT_TRUE(shell.Stopped()) << shell.pane().Dump();
  shell.Fresh("bg");
  std::this_thread::sleep_for(milliseconds(300));
  shell.Fresh("jobs");
  EXPECT_TRUE(shell.Stopped()) << "the job is not seen stopped after bg\n" << shell.pane().Dump();
  shell.Fresh("fg");
  ASSERT_TRUE(shell.BackWith(17, std::string(kMenuPrompt) + " 3")) << "fg did not bring it back\n"
                                                                  << shell.pane().Dump();
  shell.pane().Text("4");
  EXPECT_TRUE(ShowsMenuWith("34")) << "it does not answer\n" << shell.pane().Dump();
  shell.End();
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, WrapperTest,
    ::testing::Values(WrapperCase{"BashShC", "bash", "sh -c '$Z; echo done'"},
                      WrapperCase{"DashShC", "dash", "sh -c '$Z; echo done'"},
                      WrapperCase{"BashTimeout", "bash", "timeout 60 $Z", false},
                      WrapperCase{"DashTimeout", "dash", "timeout 60 $Z", false},
                      WrapperCase{"BashMake", "bash", "make -s -f $D/Makefile"},
                      WrapperCase{"DashMake", "dash", "make -s -f $D/Makefile"},
                      WrapperCase{"DashAlone", "dash", "$Z"}),
    [](const ::testing::TestParamInfo<WrapperCase>& info) { return std::string(info.param.name); });

// timeout ignores SIGTTOU, so that the terminal's own stop of a background
// job stops the program and not timeout: bg leaves timeout running.
INSTANTIATE_TEST_SUITE_P(
    Jobs, WrapperBgTest,
    ::testing::Values(WrapperCase{"BashShC", "bash", "sh -c '$Z; echo done'"},
                      WrapperCase{"DashShC", "dash", "sh -c '$Z; echo done'"},
                      WrapperCase{"BashMake", "bash", "make -s -f $D/Makefile"},
                      WrapperCase{"DashMake", "dash", "make -s -f $D/Makefile"},
                      WrapperCase{"DashAlone", "dash", "$Z"}),
    [](const ::testing::TestParamInfo<WrapperCase>& info) { return std::string(info.param.name); });

// --- A start in the background with SIGTTOU ignored ----------------------------

// It cannot be stopped by the terminal: it waits, touching nothing, until
// fg brings it to the foreground, and then runs as usual.
class IgnoredTtouTest : public ::testing::TestWithParam<const char*> {};

TEST_P(IgnoredTtouTest, WaitsForTheForeground) {
  JobShell shell(GetParam());
  shell.Run("stty -g >" + shell.dir().File("before"));
  shell.Run("clear; trap '' TTOU; " + Binary() + " & sleep 1; trap - TTOU");
  EXPECT_FALSE(shell.Shows(kMenuPrompt, milliseconds(1500))) << "drawn over the shell\n" << shell.pane().Dump();
  shell.ExpectTerminalAsFound("in the background");
  shell.Fresh("fg");
  ASSERT_TRUE(shell.pane().WaitForRow(17, kMenuPrompt)) << shell.pane().Dump();
  shell.pane().Text("QUIT");
  shell.pane().Keys({"Enter"});
  ASSERT_TRUE(shell.Shows(kClosing)) << shell.pane().Dump();
  shell.pane().Keys({"Enter"});
  ASSERT_TRUE(shell.Ended()) << "the program did not end\n" << shell.pane().Dump();
  shell.ExpectTerminalAsFound("after the end");
}

INSTANTIATE_TEST_SUITE_P(Shells, IgnoredTtouTest, ::testing::Values("bash", "dash"));

// --- The suspend key in a burst of keys -----------------------------------------

// The keys after the suspend key in the same burst are not the program's:
// stopped, then brought back, it has the reply typed before it only.
TEST(SuspendBurstTest, KeysAfterTheSuspendKeyAreNotTheReply) {
  JobShell shell("bash");
  shell.RunNoted(Binary());
  ASSERT_TRUE(shell.pane().WaitForRow(17, kMenuPrompt)) << shell.pane().Dump();
  shell.pane().Bytes("5\x1a" "echo X\r");
  ASSERT_TRUE(shell.Stopped()) << shell.pane().Dump();
  shell.ExpectTerminalAsFound("stopped");
  shell.Fresh("fg");
  EXPECT_TRUE(shell.BackWith(17, std::string(kMenuPrompt) + " 5")) << shell.pane().Dump();
  EXPECT_EQ(shell.pane().CursorColumn(), 21) << "more than the 5 in the reply\n" << shell.pane().Dump();
  shell.End();
}

// At the closing screen, Ctrl+Z and ENTER in one burst stop the program;
// the ENTER is not its reply.
TEST(SuspendBurstTest, AtTheClosingScreenTheSuspendKeyStops) {
  JobShell shell("bash");
  shell.RunNoted(Binary());
  ASSERT_TRUE(shell.pane().WaitForRow(17, kMenuPrompt)) << shell.pane().Dump();
  shell.pane().Text("QUIT");
  shell.pane().Keys({"Enter"});
  ASSERT_TRUE(shell.Shows(kClosing)) << shell.pane().Dump();
  shell.pane().Bytes("\x1a\r");
  ASSERT_TRUE(shell.Stopped()) << "ended instead of stopped\n" << shell.pane().Dump();
  EXPECT_EQ(shell.Children().size(), 1u) << "ended";
  shell.Fresh("fg");
  ASSERT_TRUE(shell.BackShowing(kClosing)) << shell.pane().Dump();
  shell.pane().Keys({"Enter"});
  EXPECT_TRUE(shell.Ended()) << shell.pane().Dump();
  shell.ExpectTerminalAsFound("after the end");
}

// A suspend key typed after the ENTER that ends the program comes after the
// end, in one burst or not: the program ends, and is not stopped. Squeezed,
// in rounds: the reader and line entry are on two threads.
TEST(SuspendBurstTest, TheSuspendKeyAfterTheLastReplyComesAfterTheEnd) {
  Squeeze squeeze;
  for (int round = 1; round <= 4; ++round) {
    std::string name = "round " + std::to_string(round);
    JobShell shell("bash");
    shell.RunNoted(Squeeze::Pinned(Binary()));
    ASSERT_TRUE(shell.pane().WaitForRow(17, kMenuPrompt)) << name << "\n" << shell.pane().Dump();
    shell.pane().Text("QUIT");
    shell.pane().Keys({"Enter"});
    ASSERT_TRUE(shell.Shows(kClosing)) << name << "\n" << shell.pane().Dump();
    if (round % 2 == 0) {
      shell.pane().Keys({"C-s"});  // a pause, which the next key ends
      shell.pane().Bytes("2\r\x1a");
    } else {
      shell.pane().Bytes("\r\x1a");
    }
    EXPECT_TRUE(shell.Ended()) << name << ": did not end\n" << shell.pane().Dump();
    EXPECT_FALSE(shell.Shows("Stopped", milliseconds(300))) << name << "\n" << shell.pane().Dump();
    shell.ExpectTerminalAsFound(name);
    if (::testing::Test::HasFailure()) return;
  }
}

// --- A stalled terminal, drawn as lines or without /proc ------------------------

// Every write is given up when the terminal is to change hands or the
// process to end: a stop or an ending signal acts at once however long the
// terminal has stalled.
struct StallCase {
  const char* name;
  const char* command;  // $Z is the program
  int signo;
  const char* shellSays;  // what the shell tells of the job then
};

void PrintTo(const StallCase& c, std::ostream* out) { *out << c.name; }

class StalledWriteTest : public ::testing::TestWithParam<StallCase> {};

char StateOf(int pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

TEST_P(StalledWriteTest, ActsAtOnce) {
  const StallCase& c = GetParam();
  // The sanitizers' runtime reads /proc itself (the process's maps), at
  // start and at the end: without it, what is measured is the runtime's.
  if (Sanitized() && std::string_view(c.name).starts_with("WithoutProc")) {
    GTEST_SKIP() << "the sanitizers' own runtime needs /proc";
  }
  JobShell shell("bash");
  shell.Run("clear; " + Expand(c.command, "$Z", Binary()));
  ASSERT_TRUE(shell.Shows(kMenuPrompt)) << shell.pane().Dump();
  std::vector<int> children = shell.Children();
  ASSERT_EQ(children.size(), 1u) << "no program under the shell";
  int tty = open(shell.pane().Tty().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(tty, 0);
  tcflow(tty, TCOOFF);
  shell.pane().Keys({"4", "Enter"});  // a page it cannot draw
  std::this_thread::sleep_for(milliseconds(300));
  kill(children[0], c.signo);
  char wanted = c.signo == SIGTSTP ? 'T' : '\0';
  auto until = std::chrono::steady_clock::now() + seconds(2);
  auto done = [&] {
    std::string stat = ReadFile("/proc/" + std::to_string(children[0]) + "/stat");
    return wanted == '\0' ? stat.empty() || StateOf(children[0]) == 'Z' : StateOf(children[0]) == wanted;
  };
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(10));
  bool acted = done();
  tcflow(tty, TCOON);
  close(tty);
  EXPECT_TRUE(acted) << "not " << (wanted == 'T' ? "stopped" : "ended") << " 2 s after the signal, state "
                     << StateOf(children[0]);
  EXPECT_TRUE(shell.Shows(c.shellSays)) << shell.pane().Dump();
  if (!acted || wanted == 'T') shell.Run("kill -9 " + std::to_string(children[0]));
}

constexpr const char* kWithoutProc = "unshare -m sh -c 'mount -t tmpfs none /proc && exec $Z'";

INSTANTIATE_TEST_SUITE_P(Terminals, StalledWriteTest,
                         ::testing::Values(StallCase{"LinesStop", "TERM=dumb $Z", SIGTSTP, "Stopped"},
                                           StallCase{"LinesTerminate", "TERM=dumb $Z", SIGTERM, "Terminated"},
                                           StallCase{"LinesHangUp", "TERM=dumb $Z", SIGHUP, "Hangup"},
                                           StallCase{"WithoutProcStop", kWithoutProc, SIGTSTP, "Stopped"},
                                           StallCase{"WithoutProcTerminate", kWithoutProc, SIGTERM, "Terminated"}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

// --- Drawn as lines: fg writes the prompt line again ------------------------------

TEST(LinesStopTest, FgWritesThePromptLineAgain) {
  JobShell shell("bash");
  shell.RunNoted("TERM=dumb " + Binary());
  ASSERT_TRUE(shell.Shows(kMenuPrompt)) << shell.pane().Dump();
  shell.pane().Text("ab");
  ASSERT_TRUE(shell.Shows(std::string(kMenuPrompt) + " ab")) << shell.pane().Dump();
  shell.pane().Keys({"C-z"});
  ASSERT_TRUE(shell.Stopped()) << shell.pane().Dump();
  shell.Fresh("fg");
  EXPECT_TRUE(shell.pane().WaitFor([](const Rows& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      if (!row->empty()) return row->starts_with(kMenuPrompt);
    }
    return false;
  })) << "no prompt after fg\n" << shell.pane().Dump();
  shell.pane().Text("QUIT");
  shell.pane().Keys({"Enter"});
  ASSERT_TRUE(shell.Shows(kClosing)) << shell.pane().Dump();
  shell.pane().Keys({"Enter"});
  EXPECT_TRUE(shell.Ended()) << shell.pane().Dump();
  shell.ExpectTerminalAsFound("after the end");
}

// --- A restore under way when an ending signal comes --------------------------------

// The end's restore waits a moment for a terminal that has stopped taking
// output; an ending signal meanwhile finishes it instead of skipping it.
TEST(RestoreUnderWayTest, AnEndingSignalFinishesIt) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, kMenuPrompt));
  program.Send("QUIT\r");
  ASSERT_TRUE(WaitForPrompt(program, kClosing));
  program.StopOutput(true);
  // The end: its last frame, its last line and then its restore each wait
  // up to a second for the terminal.
  program.Send("\r");
  std::this_thread::sleep_for(milliseconds(2500));
  ASSERT_FALSE(program.WaitForExit(milliseconds(1)).has_value()) << "the restore did not wait";
  program.Signal(SIGTERM);
  std::optional<int> status = program.WaitForExit(seconds(3));
  program.StopOutput(false);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(program.SettingsAsFound()) << "ended with the terminal raw (" << Describe(*status) << ")";
}

}  // namespace
}  // namespace zavelo::e2e
