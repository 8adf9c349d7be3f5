// The colours a terminal is left in: whatever attribute the shell or another
// program left set, every screen is drawn in the terminal's default one,
// read back cell by cell from tmux.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e.h"

namespace zavelo::e2e {
namespace {

constexpr const char* kMenuPrompt = "Your Selection > ?";
constexpr const char* kLastPagePrompt = "When finished, press ENTER to return to Main Menu.";
constexpr const char* kClosingPrompt = "Please press ENTER and I'll return control of your computer to you.";

// The pane's cells with an attribute of their own show as the sequences
// that set it; none may show anywhere.
void ExpectDefaultAttribute(const TmuxPane& pane, const std::string& screen) {
  std::string cells = pane.ScreenWithAttributes();
  std::string::size_type at = cells.find('\x1b');
  if (at == std::string::npos) return;
  std::string shown;
  for (char c : cells.substr(at > 40 ? at - 40 : 0, 120)) shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  ADD_FAILURE() << screen << " drawn in another attribute than the default: ..." << shown << "...\n" << pane.Dump();
}

struct LeftCase {
  const char* name;
  const char* atStart;   // what the shell leaves set before the start
  const char* whileStopped;  // and while the program is stopped
};

void PrintTo(const LeftCase& c, std::ostream* out) { *out << c.name; }

class AttributeTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(AttributeTest, EveryScreenIsDrawnInTheDefaultAttribute) {
  const LeftCase& c = GetParam();
  ShellPane shell;
  shell.Run(std::string("printf '") + c.atStart + "'; " + Binary());
  ASSERT_TRUE(shell.pane.WaitForRow(17, kMenuPrompt)) << shell.pane.Dump();
  ExpectDefaultAttribute(shell.pane, "the menu");

  shell.pane.Keys({"C-z"});
  ASSERT_TRUE(shell.Shows("Stopped")) << shell.pane.Dump();
  shell.Run(std::string("printf '") + c.whileStopped + "'; fg");
  // The menu stays in view while the program is stopped, with the shell's
  // lines below it: only once they are gone has the program drawn again.
  ASSERT_TRUE(shell.pane.WaitFor([](const Rows& rows) {
    return rows.size() >= 17 && rows[16] == kMenuPrompt && rows[0].starts_with("Special and delicious") &&
           std::none_of(rows.begin(), rows.end(), [](const std::string& row) { return row.ends_with("; fg"); });
  })) << shell.pane.Dump();
  ExpectDefaultAttribute(shell.pane, "the menu after a stop");

  shell.pane.Text("6");
  shell.pane.Keys({"Enter"});
  ASSERT_TRUE(shell.Shows(kLastPagePrompt)) << shell.pane.Dump();
  ExpectDefaultAttribute(shell.pane, "a recipe's page");

  shell.pane.Resize(100, 30);
  ASSERT_TRUE(shell.pane.WaitFor([](const Rows& rows) { return rows.size() == 30; })) << shell.pane.Dump();
  shell.pane.Resize(80, 25);
  ASSERT_TRUE(shell.pane.WaitFor([](const Rows& rows) { return rows.size() == 25; })) << shell.pane.Dump();
  ASSERT_TRUE(shell.Shows(kLastPagePrompt)) << shell.pane.Dump();
  ExpectDefaultAttribute(shell.pane, "the page redrawn after a resize");

  shell.pane.Keys({"Enter"});
  ASSERT_TRUE(shell.pane.WaitForRow(17, kMenuPrompt)) << shell.pane.Dump();
  shell.pane.Text("QUIT");
  shell.pane.Keys({"Enter"});
  ASSERT_TRUE(shell.Shows(kClosingPrompt)) << shell.pane.Dump();
  ExpectDefaultAttribute(shell.pane, "the closing screen");
  shell.Run("");
  ASSERT_TRUE(shell.pane.WaitFor([&](const Rows&) { return shell.Children().empty(); })) << shell.pane.Dump();
  ExpectDefaultAttribute(shell.pane, "the closing screen left at the end");
}

INSTANTIATE_TEST_SUITE_P(Left, AttributeTest,
                         ::testing::Values(LeftCase{"YellowOnBlue", "\\033[44;33m", "\\033[7;31m"},
                                           LeftCase{"ReverseRed", "\\033[7;31m", "\\033[44;33m"}),
                         [](const ::testing::TestParamInfo<LeftCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavelo::e2e
