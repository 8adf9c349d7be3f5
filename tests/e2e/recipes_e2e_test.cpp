// Recipe pages in a real terminal: where each page and its prompt stand, and
// where the cursor waits for the reply.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "catalogue/catalogue.h"
#include "e2e.h"

namespace zavelo::e2e {
namespace {

using browser::Page;

const Page& PageOf(int recipe, int page) {
  return catalogue::Catalogue().recipe(recipe).pages[static_cast<std::size_t>(page - 1)];
}

// The whole screen is the page: its lines, then its prompt row.
Rows PageRows(const Page& page) {
  Rows rows(page.lines.begin(), page.lines.end());
  rows.emplace_back(page.prompt.text);
  rows.resize(25);
  return rows;
}

class RecipeInPane : public ::testing::Test {
 protected:
  void Select(const std::string& reply) {
    ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?")) << program.pane.Dump();
    program.pane.Text(reply);
    program.pane.Keys({"Enter"});
  }
  void ExpectPage(int recipe, int page) {
    Rows expected = PageRows(PageOf(recipe, page));
    EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == expected; }))
        << "recipe " << recipe << " page " << page << ":\n"
        << program.pane.Dump();
  }

  ProgramPane program;
};

TEST_F(RecipeInPane, SevenShowsRecipeSevenWithTheCursorBelowItsPrompt) {
  Select("7");
  ExpectPage(7, 1);
  EXPECT_EQ(program.pane.CursorRow(), static_cast<int>(PageOf(7, 1).lines.size()) + 2);
  EXPECT_EQ(program.pane.CursorColumn(), 1);
}

TEST_F(RecipeInPane, OnRecipeOnesFirstPageTheReplyFollowsThePrompt) {
  Select("1");
  ExpectPage(1, 1);
  EXPECT_EQ(program.pane.CursorRow(), 16);
  EXPECT_EQ(program.pane.CursorColumn(), 48);
}

TEST_F(RecipeInPane, FifteensFirstPageTakesItsReplyOnRow23) {
  Select("15");
  ExpectPage(15, 1);
  EXPECT_EQ(program.pane.Screen()[0], "CARROT NUT CAKE");
  EXPECT_EQ(program.pane.CursorRow(), 23);
  program.pane.Text("a reply on row 23");
  ASSERT_TRUE(program.pane.WaitForRow(23, "a reply on row 23")) << program.pane.Dump();
  EXPECT_EQ(program.pane.Screen()[0], "CARROT NUT CAKE");
}

TEST_F(RecipeInPane, SixteenShowsItsThreePagesInOrder) {
  Select("16");
  ExpectPage(16, 1);
  program.pane.Keys({"Enter"});
  ExpectPage(16, 2);
  program.pane.Keys({"Enter"});
  ExpectPage(16, 3);
}

TEST_F(RecipeInPane, EnterAtAFinishPromptRedrawsTheWholeMenu) {
  Select("2");
  ExpectPage(2, 1);
  program.pane.Keys({"Enter"});
  std::istringstream lines(Expected("menu.txt"));
  Rows menu;
  for (std::string line; std::getline(lines, line);) menu.push_back(line);
  EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == menu; })) << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorRow(), 17);
  EXPECT_EQ(program.pane.CursorColumn(), 20);
}

}  // namespace
}  // namespace zavelo::e2e
