// Printer echo in print jobs: each line goes to the printer as it finally
// stands on the screen (a printer cannot take a character back), and jobs
// begin with the first line echoed and end with echo, named after the
// recipe they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_run.h"

namespace zavelo::testing {
namespace {

using Script = std::vector<std::vector<Key>>;

const std::vector<Key> kEcho{kPrintEcho};
const std::vector<Key> kBackspace{Key{KeyCode::Backspace}};
const std::vector<Key> kHome{Key{KeyCode::Home}};
const std::vector<Key> kStop{kBreak};
std::vector<Key> T(std::string_view text) { return platform::KeysFor(text); }

void Play(ScriptedPlatform& platform, const Script& script) {
  for (const std::vector<Key>& burst : script) platform.Press(burst);
}

struct EchoCase {
  const char* name;
  Script script;
  std::string printed;
  bool whole;  // all the printer got, or only how it begins
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class EditedEchoTest : public ::testing::TestWithParam<EchoCase> {};

// Each script starts at the menu prompt and ends in a stop, then a key.
TEST_P(EditedEchoTest, ThePrinterGetsTheLineAsShown) {
  const EchoCase& c = GetParam();
  ScriptedPlatform platform;
  Play(platform, c.script);
  platform.Press(kStop);
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  if (c.whole) {
    EXPECT_EQ(platform.printerBytes(), c.printed);
  } else {
    EXPECT_EQ(platform.printerBytes().substr(0, c.printed.size()), c.printed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EditedEchoTest,
    ::testing::Values(
        EchoCase{"BackspaceThenRetyped", {kEcho, T("ab"), kBackspace, T("7\r")}, "a7\r\n", false},
        EchoCase{"OverwrittenAfterHome", {kEcho, T("abc"), kHome, T("X\r")}, "Xbc\r\n", false},
        // the reply begins at column 20 of the menu prompt's row
        EchoCase{"BrokenWhereTheScreenWrapsIt",
                 {kEcho, T(std::string(70, 'x') + "\r")},
                 std::string(61, 'x') + "\r\n" + std::string(9, 'x') + "\r\n",
                 false},
        // a job ends its last line, however it was cut
        EchoCase{"StoppedWhileTyped", {kEcho, T("12")}, "12*Break*\r\n", true},
        EchoCase{"EchoSwitchedOffBeforeTheLineEnds", {kEcho, T("ab"), kEcho, T("c\r")}, "ab\r\n", true}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

struct JobCase {
  const char* name;
  Script script;  // from the menu prompt to the end of the program
  std::vector<std::string> subjects;  // of the jobs, in order; each one ended
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class PrintJobTest : public ::testing::TestWithParam<JobCase> {};

TEST_P(PrintJobTest, BeginWithTheFirstLineEchoedAndEndWithEcho) {
  const JobCase& c = GetParam();
  ScriptedPlatform platform;
  Play(platform, c.script);
  ASSERT_EQ(RunScript(platform), 0);
  std::vector<std::string> subjects;
  std::string printed;
  for (const platform::PrintJob& job : platform.printJobs()) {
    EXPECT_TRUE(job.ended) << job.subject;
    EXPECT_FALSE(job.text.empty());
    subjects.push_back(job.subject);
    printed += job.text;
  }
  EXPECT_EQ(subjects, c.subjects);
  EXPECT_EQ(printed, platform.printerBytes()) << "printed outside a job";
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, PrintJobTest,
    ::testing::Values(
        JobCase{"OnAndOffWithNothingEchoed", {kEcho, kEcho, T("QUIT\r"), T("\r")}, {}},
        // begun at the menu: the recipe shown next names it
        JobCase{"OneRound", {kEcho, T("5\r"), kEcho, T("\r"), T("QUIT\r"), T("\r")}, {"FLUFFY WHITE FROSTING!"}},
        JobCase{"BegunAtARecipeKeepsItsName",
                {T("6\r"), kEcho, T("\r"), T("QUIT\r"), T("\r")},
                {"EASY PECAN PIE"}},
        JobCase{"TwoRounds",
                {kEcho, T("5\r"), kEcho, T("\r"), kEcho, T("QUIT\r"), kEcho, T("\r")},
                {"FLUFFY WHITE FROSTING!", ""}},
        JobCase{"LeftOnUntilTheEnd", {kEcho, T("QUIT\r"), T("\r")}, {""}}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavelo::testing
