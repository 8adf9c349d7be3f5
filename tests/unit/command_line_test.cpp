// The command line: no arguments run the browser; --help and --version
// answer and end; anything else is refused with status 2.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "command_line.h"

namespace zavelo {
namespace {

// The help text starts with this line and a refusal ends with it, so a change of wording has to be
// made here once for both.
constexpr const char* kUsageLine = "Usage: zavelo [--help | --version]\n";

TEST(CommandLineTest, NoArgumentsRunTheBrowser) {
  EXPECT_EQ(ReadCommandLine({}), std::nullopt);
  // Same layout as main receives: the program name, then a null pointer. The count of 1 covers the
  // name alone, which must not be taken for an argument.
  const char* argv[] = {"zavelo", nullptr};
  EXPECT_EQ(HandleCommandLine(1, argv), std::nullopt);
}

TEST(CommandLineTest, HelpIsAShortUsageOnStandardOutput) {
  std::vector<const char*> args = {"--help"};
  std::optional<CommandLineAnswer> answer = ReadCommandLine(args);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 0);
  EXPECT_EQ(answer->err, "");
  // rfind with position 0 can match only at the start, so this is a prefix test; a usage line
  // further down would give npos.
  EXPECT_EQ(answer->out.rfind(kUsageLine, 0), 0u) << answer->out;
  EXPECT_NE(answer->out.find("no other arguments"), std::string::npos) << answer->out;
  EXPECT_NE(answer->out.find("man zavelo"), std::string::npos) << answer->out;
  // No line as wide as the screen, where it would wrap.
  std::size_t start = 0;
  // Each turn measures one line without its line end: the usage line gives end = 34, and the next
  // start is 35.
  for (std::size_t end; (end = answer->out.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << answer->out.substr(start, end - start);
  }
  // The loop never measures text after the last line end; start equals the size only when there is
  // none.
  EXPECT_EQ(start, answer->out.size()) << "the usage ends with a line end";
}

TEST(CommandLineTest, VersionIsTheNameAndTheVersion) {
  std::vector<const char*> args = {"--version"};
  std::optional<CommandLineAnswer> answer = ReadCommandLine(args);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 0);
  EXPECT_EQ(answer->err, "");
  // regex_match must cover the whole text, so "zavelo 1.2.3" with its line end passes, while a
  // missing line end or a suffix fails.
  EXPECT_TRUE(std::regex_match(answer->out, std::regex("zavelo [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << answer->out;
}

struct ArgumentsCase {
  std::vector<const char*> args;
  const char* answer;  // "help", "version", or the argument refused as it is shown
};

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, FirstDecidesAndAnyUnknownIsRefused) {
  const ArgumentsCase& c = GetParam();
  std::optional<CommandLineAnswer> answer = ReadCommandLine(c.args);
  ASSERT_TRUE(answer);
  // "help" and "version" select a branch here, so a refused argument spelled just like that can't
  // be put in the table.
  std::string expected = c.answer;
  if (expected == "help") {
    EXPECT_EQ(*answer, *ReadCommandLine(std::vector<const char*>{"--help"}));
  } else if (expected == "version") {
    EXPECT_EQ(*answer, *ReadCommandLine(std::vector<const char*>{"--version"}));
  } else {
    EXPECT_EQ(answer->status, 2);
    EXPECT_EQ(answer->out, "");
    EXPECT_EQ(answer->err, "zavelo: unknown argument '" + expected + "'\n" + kUsageLine);
  }
}

// The pair "--help", "7" shows that a known first argument doesn't hide a later unknown one, and
// "x", "y" that the first unknown is named. Bytes above 0x7f pass unchanged, whereas escape, tab,
// delete and line end each become one question mark.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentsTest,
    ::testing::Values(
        ArgumentsCase{{"--version", "--help"}, "version"},
        ArgumentsCase{{"--help", "--version"}, "help"},
        ArgumentsCase{{"--help", "--help"}, "help"},
        ArgumentsCase{{"-h"}, "-h"},
        ArgumentsCase{{"--HELP"}, "--HELP"},
        ArgumentsCase{{"--help="}, "--help="},
        ArgumentsCase{{"--"}, "--"},
        ArgumentsCase{{""}, ""},
        ArgumentsCase{{"7"}, "7"},
        ArgumentsCase{{"--help", "7"}, "7"},
        ArgumentsCase{{"x", "y"}, "x"},
        ArgumentsCase{{"na\xc3\xafve"}, "na\xc3\xafve"},
        // Control characters would act on the terminal that shows the message.
        ArgumentsCase{{"a\x1b[2J\tb\x7f\n"}, "a?[2J?b??"}));

}  // namespace
}  // namespace zavelo
