// Recipe pages in a real terminal: where each page and its prompt stand, and
// where the cursor waits for the reply.
#include <gtest/gtest.h>

#include <string>

#include "e2e.h"
#include "expected_screens.h"

namespace zavelo::e2e {
namespace {

class RecipeInPane : public ::testing::Test {
 protected:
  // Waits for the menu's prompt before typing. A failed ASSERT returns from this helper alone, so
  // the test body still goes on to its next step.
  void Select(const std::string& reply) {
    ASSERT_TRUE(program.pane.WaitForRow(17, "Your Selection > ?")) << program.pane.Dump();
    program.pane.Text(reply);
    program.pane.Keys({"Enter"});
  }
  void ExpectPage(int recipe, int page) {
    Rows expected = expected::Page(recipe, page);
    // An empty result means there is no stored page; stopping here gives a clearer message than a
    // wait that runs out.
    ASSERT_FALSE(expected.empty()) << "no golden screen of recipe " << recipe << " page " << page;
    EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == expected; }))
        << "recipe " << recipe << " page " << page << ":\n"
        << program.pane.Dump();
  }

  ProgramPane program;
};

TEST_F(RecipeInPane, SevenShowsRecipeSevenWithTheCursorBelowItsPrompt) {
  Select("7");
  ExpectPage(7, 1);
  EXPECT_EQ(program.pane.CursorRow(), expected::PromptRow(expected::Page(7, 1)) + 1);
  EXPECT_EQ(program.pane.CursorColumn(), 1);
}

TEST_F(RecipeInPane, OnRecipeOnesFirstPageTheReplyFollowsThePrompt) {
  Select("1");
  ExpectPage(1, 1);
  EXPECT_EQ(program.pane.CursorRow(), 16);
  // Unlike the pages whose reply starts in column 1 below the prompt, this one takes it further
  // along a row.
  EXPECT_EQ(program.pane.CursorColumn(), 48);
}

TEST_F(RecipeInPane, FifteensFirstPageTakesItsReplyOnRow23) {
  Select("15");
  ExpectPage(15, 1);
  EXPECT_EQ(program.pane.Screen()[0], "CARROT NUT CAKE");
  EXPECT_EQ(program.pane.CursorRow(), 23);
  program.pane.Text("a reply on row 23");
  ASSERT_TRUE(program.pane.WaitForRow(23, "a reply on row 23")) << program.pane.Dump();
  // The title still on the first row shows that typing this low on the screen did not scroll it.
  EXPECT_EQ(program.pane.Screen()[0], "CARROT NUT CAKE");
}

TEST_F(RecipeInPane, SixteenShowsItsThreePagesInOrder) {
  Select("16");
  ExpectPage(16, 1);
  // ExpectPage has waited for the full page, so this Enter answers the page just checked and
  // cannot run ahead of it.
  program.pane.Keys({"Enter"});
  ExpectPage(16, 2);
  program.pane.Keys({"Enter"});
  ExpectPage(16, 3);
}

TEST_F(RecipeInPane, EnterAtAFinishPromptRedrawsTheWholeMenu) {
  Select("2");
  ExpectPage(2, 1);
  program.pane.Keys({"Enter"});
  Rows menu = expected::ScreenFile("menu.txt");
  // The whole screen is compared, so any recipe text left between the menu's rows would fail.
  EXPECT_TRUE(program.pane.WaitFor([&](const Rows& rows) { return rows == menu; })) << program.pane.Dump();
  EXPECT_EQ(program.pane.CursorRow(), 17);
  EXPECT_EQ(program.pane.CursorColumn(), 20);
}

}  // namespace
}  // namespace zavelo::e2e
