// What redirected standard output gets, on the real program: the screens'
// lines, "Redo from start" among them, each ended CR LF; and standard output
// on a terminal other than the program's own, which gets the same lines
// while the screen and the keys stay on the controlling terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "pty_run.h"

namespace zavelo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The transcript of a run that quits at once: the menu's lines, then the
// closing screen's.
std::string Menu() {
  std::string quit = Expected("quit_redirected.out");
  return quit.substr(0, quit.find("Thank you"));
}
std::string Closing() {
  std::string quit = Expected("quit_redirected.out");
  return quit.substr(quit.find("Thank you"));
}

// A menu line the reply rules refuse is answered with an empty line and
// "Redo from start", lines of the screen like the others; a refused line
// changes nothing else.
class RefusedLineTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedLineTest, PutsRedoFromStartInTheTranscript) {
  TempDir dir;
  {
    std::ofstream input(dir.File("in"), std::ios::binary);
    input << GetParam() << "\nQUIT\n\n";
  }
  std::string script = Quote(Binary()) + " <" + Quote(dir.File("in")) + " >" + Quote(dir.File("out")) + " 2>" +
                       Quote(dir.File("err"));
  int status = -1;
  Capture({"setsid", "-w", "sh", "-c", script}, &status);
  EXPECT_EQ(Describe(status), "exit 0");
  EXPECT_EQ(dir.Read("out"), Menu() + "\r\nRedo from start\r\n" + Closing());
  EXPECT_EQ(dir.Read("err"), "");
}

INSTANTIATE_TEST_SUITE_P(Replies, RefusedLineTest, ::testing::Values("5,6", "6,", "a,b", "\"6\"x"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A second pseudo-terminal, not the program's controlling one, for its
// standard output: what arrives there is read as it comes. Its output is
// raw, so that the bytes read are the bytes written.
class OtherTerminal {
 public:
  OtherTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) return;
    settings.c_oflag &= ~OPOST;
    tcsetattr(slave_, TCSANOW, &settings);
    tcgetattr(slave_, &atStart_);
  }
  ~OtherTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  OtherTerminal(const OtherTerminal&) = delete;
  OtherTerminal& operator=(const OtherTerminal&) = delete;

  bool open() const { return slave_ >= 0; }
  int slave() const { return slave_; }
  // Reads until what came holds text, or a while passes; all that came.
  const std::string& ReadUntil(const std::string& text) {
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (received_.find(text) == std::string::npos && Clock::now() < deadline) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
    }
    return received_;
  }
  bool SettingsAsFound() const {
    termios now{};
    return tcgetattr(slave_, &now) == 0 && now.c_lflag == atStart_.c_lflag && now.c_iflag == atStart_.c_iflag &&
           now.c_oflag == atStart_.c_oflag;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  termios atStart_{};
  std::string received_;
};

TEST(OtherTerminalTest, GetsTheLinesWhileTheScreenAndKeysStayOnTheControllingTerminal) {
  TempDir dir;
  OtherTerminal other;
  ASSERT_TRUE(other.open());
  PtyProcess program({Binary()}, {.stdoutFd = other.slave(), .stderrFile = dir.File("err")});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << program.output();
  EXPECT_EQ(other.ReadUntil(Menu()), Menu());
  EXPECT_FALSE(ShowsText(program.output(), "Pecan Pie")) << "the menu's lines were drawn on the display";
  program.Send("QUIT");
  ASSERT_TRUE(program.ReadUntil([](const std::string& out) { return ShowsText(out, "Your Selection > ? QUIT"); }))
      << program.output();
  EXPECT_TRUE(other.SettingsAsFound()) << "the other terminal's settings were changed";
  program.Send("\r");
  // Only the lines, as a file gets them: no drawing, no echo of the keys.
  EXPECT_EQ(other.ReadUntil(Menu() + Closing()), Menu() + Closing());
  program.Send("\r");
  std::optional<int> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(Describe(*status), "exit 0");
  ExpectTerminalGivenBack(program);
  EXPECT_EQ(other.ReadUntil(Menu() + Closing()), Menu() + Closing());
  EXPECT_TRUE(other.SettingsAsFound());
  EXPECT_EQ(dir.Read("err"), "");
}

}  // namespace
}  // namespace zavelo::e2e
