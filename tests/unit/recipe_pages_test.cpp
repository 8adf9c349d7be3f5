// Recipe pages and the ways between them: each page as the catalogue holds
// it, the prompts in both forms, and where each reply leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/main_menu.h"
#include "scripted_run.h"

namespace zavelo::testing {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::RecipeCatalogue;

const RecipeCatalogue& Recipes() { return catalogue::Catalogue(); }

// The screen shows the page: its lines from row 1, then the prompt, and the
// cursor where the reply is typed.
void ExpectPage(const platform::ScreenShot& shot, const Page& page, const std::string& where) {
  int rows = static_cast<int>(page.lines.size());
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(shot.row(row), page.lines[row - 1]) << where << ", row " << row;
  }
  EXPECT_EQ(shot.row(rows + 1), page.prompt.text) << where;
  bool sameLine = page.prompt.form == PromptForm::SameLine;
  EXPECT_EQ(shot.cursorRow, sameLine ? rows + 1 : rows + 2) << where;
  EXPECT_EQ(shot.cursorColumn, sameLine ? static_cast<int>(page.prompt.text.size()) + 1 : 1) << where;
  EXPECT_TRUE(shot.cursorVisible) << where;
  for (int row = sameLine ? rows + 2 : rows + 3; row <= 25; ++row) EXPECT_EQ(shot.row(row), "") << where;
}

// From recipe 1, a non-empty reply at every prompt shows all 25 pages in
// order, one line entry each, and then the closing screen.
TEST(RecipePagesTest, AnsweringEveryPromptWalksTheWholeCatalogue) {
  ScriptedPlatform platform;
  platform.Type("1\r");
  int pages = 0;
  for (int n = 1; n <= Recipes().count(); ++n) pages += static_cast<int>(Recipes().recipe(n).pages.size());
  for (int i = 0; i < pages; ++i) platform.Type("x\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  ASSERT_EQ(pages, 25);
  ASSERT_EQ(platform.waits().size(), 1u + 25u + 1u);
  int wait = 1;
  for (int n = 1; n <= Recipes().count(); ++n) {
    int pageNumber = 1;
    for (const Page& page : Recipes().recipe(n).pages) {
      ExpectPage(platform.waits()[wait++],
                 page, "recipe " + std::to_string(n) + " page " + std::to_string(pageNumber++));
    }
  }
  EXPECT_EQ(platform.waits().back().row(1),
            "Thank you for using this delicious program. I hope that you enjoy the");
}

struct ReplyCase {
  const char* name;
  std::string selection;     // at the menu
  std::vector<std::string> replies;  // at the pages, in order
  std::string nowShowing;    // row 1 of the screen after the last reply
};

class NavigationTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(NavigationTest, TheReplyLeadsOn) {
  const ReplyCase& c = GetParam();
  ScriptedPlatform platform;
  platform.Type(c.selection + "\r");
  for (const std::string& reply : c.replies) platform.Type(reply + "\r");
  platform.Press({kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  const platform::ScreenShot& last = platform.waits().at(c.replies.size() + 1);
  EXPECT_EQ(last.row(1), c.nowShowing);
}

const std::string kMenuTop(browser::kMainMenu[0]);

INSTANTIATE_TEST_SUITE_P(
    Replies, NavigationTest,
    ::testing::Values(
        ReplyCase{"ContinueWithEnter", "4", {""}, "PINWHEELS (continued)"},
        ReplyCase{"ContinueWithQuit", "4", {"QUIT"}, "PINWHEELS (continued)"},
        ReplyCase{"ContinueWithText", "4", {"x"}, "PINWHEELS (continued)"},
        ReplyCase{"FinishWithEnterGoesBackToTheMenu", "2", {""}, kMenuTop},
        ReplyCase{"FinishWithABlankShowsTheNextRecipe", "2", {" "}, "STRAWBERRY SHORT CAKE"},
        ReplyCase{"FinishWithQuitShowsTheNextRecipe", "2", {"QUIT"}, "STRAWBERRY SHORT CAKE"},
        ReplyCase{"TheNextRecipeStartsAtItsFirstPage", "3", {"x"}, "PINWHEELS!"},
        ReplyCase{"NineteenLeadsToTwenty", "19", {"more"}, "CROWN JEWEL CAKE"},
        ReplyCase{"TwentyLeadsToTheClosingScreen", "20", {"more"},
                  "Thank you for using this delicious program. I hope that you enjoy the"},
        ReplyCase{"AnUnknownSelectionIsRecipeOne", "21", {}, "CANDY CANE COFFEE CAKES (Makes 3 coffee cakes)"},
        ReplyCase{"TwoIsNotTwenty", "2", {}, "STRAWBERRY PINEAPPLE MOLD"},
        ReplyCase{"SixteenHasThreePages", "16", {"", ""}, "PECAN YEAST ROLLS (continued)"},
        ReplyCase{"BackAtTheMenuANewSelection", "7", {"", "20"}, "CROWN JEWEL CAKE"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// Back at the menu it is drawn again in full, and the new reply counts.
TEST(RecipePagesTest, BackToTheMenuRedrawsItInFull) {
  ScriptedPlatform platform;
  platform.Type("7\r");
  platform.Type("\r");
  platform.Type("QUIT\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  const platform::ScreenShot& menu = platform.waits().at(2);
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(menu.row(row), browser::kMainMenu[row - 1]);
  EXPECT_EQ(menu.row(17), "Your Selection > ?");
  EXPECT_EQ(menu.row(18), "");
  EXPECT_EQ(platform.waits().at(3).row(9),
            "Please press ENTER and I'll return control of your computer to you.");
}

TEST(RecipePagesTest, ABreakWhileAPageIsDrawnStopsBetweenTwoLines) {
  const Page& page = Recipes().recipe(15).pages[0];
  ScriptedPlatform platform;
  platform.Type("15\r");
  platform.WhenShown(page.lines[6], {kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(7), page.lines[6]);
  EXPECT_EQ(platform.RowText(8), "*Break*");
  EXPECT_EQ(platform.RowText(9), "Hit any key to return to system");
}

TEST(RecipePagesTest, APauseWhileAPageIsDrawnHaltsItUntilAKey) {
  const Page& page = Recipes().recipe(15).pages[0];
  ScriptedPlatform platform;
  platform.Type("15\r");
  platform.WhenShown(page.lines[3], {kPause});
  platform.Type("z");
  platform.Type("\r");
  platform.Type("\r");
  platform.Press({kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  const platform::ScreenShot& paused = platform.waits().at(1);
  EXPECT_EQ(paused.row(4), page.lines[3]);
  EXPECT_EQ(paused.row(5), "");
  EXPECT_EQ(platform.waits().at(2).row(22), page.prompt.text);
  EXPECT_EQ(platform.waits().at(2).row(23), "");
  // The resuming key never reached the reply: ENTER alone went on to page 2,
  // whose ENTER went back to the menu.
  EXPECT_EQ(platform.waits().at(4).row(1), kMenuTop);
}

// The menu lists each recipe's number and menu label, two to a row: the left
// number in columns 1-2 and its label from column 7, the right number in
// columns 36-37 and its label from column 42.
TEST(MainMenuListTest, AgreesWithTheCatalogue) {
  ASSERT_EQ(Recipes().count(), 20);
  for (int k = 1; k <= 10; ++k) {
    const browser::Recipe& left = Recipes().recipe(2 * k - 1);
    const browser::Recipe& right = Recipes().recipe(2 * k);
    char row[81];
    std::snprintf(row, sizeof row, "%2d .. %-29.*s%2d .. %.*s", left.number,
                  static_cast<int>(left.menuLabel.size()), left.menuLabel.data(), right.number,
                  static_cast<int>(right.menuLabel.size()), right.menuLabel.data());
    EXPECT_EQ(browser::kMainMenu[3 + k], std::string(row)) << "row " << 4 + k;
  }
}

}  // namespace
}  // namespace zavelo::testing
