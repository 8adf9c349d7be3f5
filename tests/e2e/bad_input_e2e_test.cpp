// Input no user would type: pastes, and random bytes on redirected standard
// input or typed at the terminal. The program keeps to its line limit, never
// hangs or crashes, and never sends an input byte back to the terminal raw.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "pty_run.h"

namespace zavelo::e2e {
namespace {

TEST(PasteTest, FiveThousandCharactersKeep255AndBeepTheRest) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?"));
  std::size_t from = program.output().size();
  program.Send(std::string(5000, 'a'));
  auto bells = [&](const std::string& out) {
    return static_cast<std::size_t>(std::count(out.begin() + static_cast<long>(from), out.end(), '\a'));
  };
  ASSERT_TRUE(program.ReadUntil([&](const std::string& out) { return bells(out) >= 5000 - 255; },
                                std::chrono::seconds(10)))
      << bells(program.output()) << " beeps";
  EXPECT_EQ(bells(program.output()), 5000u - 255u);
  VtEmulator terminal = Replay(program.output());
  EXPECT_EQ(terminal.Row(17), "Your Selection > ? " + std::string(61, 'a'));
  EXPECT_EQ(terminal.Row(18), std::string(80, 'a'));
  EXPECT_EQ(terminal.Row(19), std::string(80, 'a'));
  EXPECT_EQ(terminal.Row(20), std::string(34, 'a'));
  program.Send("\r");  // not a number: recipe 1
  EXPECT_TRUE(WaitForPrompt(program, "Press ENTER when ready to continue to next step"));
}

// Each line is read as typed: 7, ENTER to go back, a hundred times over; the
// last reply then picks recipe 3.
TEST(PasteTest, TwoHundredLinesAreTakenLineByLine) {
  PtyProcess program({Binary()});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?"));
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "7\r\r";
  program.Send(lines + "3\r");
  ASSERT_TRUE(WaitForPrompt(program, "STRAWBERRY SHORT CAKE")) << Replay(program.output()).Row(1);
  VtEmulator terminal = Replay(program.output());
  EXPECT_EQ(terminal.Row(1), "STRAWBERRY SHORT CAKE");
  EXPECT_TRUE(terminal.faults.empty()) << terminal.faults.front();
}

std::string RandomBytes(std::size_t count, unsigned seed, const std::string& without = "") {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes;
  while (bytes.size() < count) {
    char c = static_cast<char>(byte(random));
    if (without.find(c) == std::string::npos) bytes += c;
  }
  return bytes;
}

bool EndsWithin20s(PtyProcess& program, std::optional<int>& status) {
  status = program.WaitForExit(std::chrono::seconds(20));
  return status.has_value();
}

// Types keys until the program ends, for at most 20 s: the break key, then a
// key for the wait that follows a stop (which the break key does not end).
std::optional<int> StopIt(PtyProcess& program) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::optional<int> status;
  while (!(status = program.WaitForExit(std::chrono::milliseconds(100))) &&
         std::chrono::steady_clock::now() < until) {
    program.Send("\x1cx");
  }
  return status;
}

TEST(RandomInputTest, TwoMebibytesOnRedirectedInput) {
  TempDir dir;
  {
    std::ofstream input(dir.File("input"), std::ios::binary);
    input << RandomBytes(2 << 20, 1);
  }
  PtyProcess program({Binary()}, {.stdinFile = dir.File("input")});
  std::optional<int> status;
  ASSERT_TRUE(EndsWithin20s(program, status)) << "still running after 20 s";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) <= 1) << Describe(*status);
  ExpectTerminalGivenBack(program);
}

// Random typing at the terminal, fed until the program ends. Without the
// stop keys (Ctrl+C, the break key, and the printer key, whose device is
// missing here) most of the input is read before the end, which the break key
// then brings if nothing else did; with them it ends early. Keys may still be
// on their way when the program ends: the terminal as found lets them pass
// without echo and without discarding the program's last output.
struct TypingCase {
  const char* name;
  unsigned seed;
  bool stopKeys;
  std::size_t chunk;
};

class RandomTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(RandomTypingTest, NeitherCrashesNorHangsNorEchoesControls) {
  const TypingCase& c = GetParam();
  PtyProcess program({Binary()}, {.keysAfterEnd = true});
  ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?"));
  std::string input = RandomBytes(64 * 1024, c.seed, c.stopKeys ? "" : std::string("\x03\x1c\x10", 3));
  std::optional<int> status;
  for (std::size_t at = 0; at < input.size() && !(status = program.WaitForExit(std::chrono::milliseconds(0)));
       at += c.chunk) {
    program.Send(std::string_view(input).substr(at, c.chunk));
  }
  if (!status) status = StopIt(program);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) <= 1) << Describe(*status);
  ExpectTerminalGivenBack(program);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomTypingTest,
    ::testing::Values(TypingCase{"Seed11", 11, false, 256}, TypingCase{"Seed12", 12, false, 256},
                      TypingCase{"Seed13", 13, false, 256}, TypingCase{"Seed14", 14, false, 256},
                      TypingCase{"Seed7WithTheStopKeys", 7, true, 64}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavelo::e2e
