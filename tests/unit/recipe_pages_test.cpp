// Recipe pages and the ways between them: each page as it must be shown
// (the golden screens), the prompts in both forms, the rules every page
// keeps, and where each reply leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_screens.h"
#include "scripted_run.h"

namespace zavelo::testing {
namespace {

using expected::Rows;
using expected::ScreenFile;

struct PageName {
  int recipe;
  int page;
  Rows rows;

  std::string where() const { return "recipe " + std::to_string(recipe) + " page " + std::to_string(page); }
};

// Every page of the catalogue in order, from the golden screens.
std::vector<PageName> AllPages() {
  std::vector<PageName> all;
  for (int recipe = 1; recipe <= expected::kRecipes; ++recipe) {
    int page = 1;
    for (Rows& rows : expected::PagesOf(recipe)) all.push_back({recipe, page++, std::move(rows)});
  }
  return all;
}

// The page as it must be shown, and the cursor where the reply is typed:
// right after the prompt, or at the start of the row below it.
void ExpectPage(const platform::ScreenShot& shot, const PageName& page) {
  EXPECT_EQ(shot.rows, page.rows) << page.where();
  int promptRow = expected::PromptRow(page.rows);
  bool after = expected::ReplyAfterPrompt(page.recipe, page.page);
  EXPECT_EQ(shot.cursorRow, after ? promptRow : promptRow + 1) << page.where();
  EXPECT_EQ(shot.cursorColumn, after ? static_cast<int>(page.rows[promptRow - 1].size()) + 1 : 1) << page.where();
  EXPECT_TRUE(shot.cursorVisible) << page.where();
}

// From recipe 1, a non-empty reply at every prompt, then ENTER at the
// closing screen.
void WalkTheCatalogue(ScriptedPlatform& platform, std::size_t pages) {
  platform.Type("1\r");
  for (std::size_t i = 0; i < pages; ++i) platform.Type("x\r");
  platform.Type("\r");
  ASSERT_EQ(RunScript(platform), 0);
  ASSERT_EQ(platform.waits().size(), 1 + pages + 1);
}

// The walk shows every page in order, one line entry each, and then the
// closing screen.
TEST(RecipePagesTest, AnsweringEveryPromptWalksTheWholeCatalogue) {
  const std::vector<PageName> pages = AllPages();
  ScriptedPlatform platform;
  ASSERT_NO_FATAL_FAILURE(WalkTheCatalogue(platform, pages.size()));
  for (std::size_t i = 0; i < pages.size(); ++i) ExpectPage(platform.waits()[i + 1], pages[i]);
  EXPECT_EQ(platform.waits().back().rows, ScreenFile("closing.txt"));
}

// Redirected, standard output gets every line the walk writes, exactly:
// the menu's, each page's with a prompt on a row of its own, the closing
// screen's. (A blank at a line's end, which the screen cannot show, shows
// here.)
TEST(RecipePagesTest, RedirectedTheWalkWritesEveryLineExactly) {
  const std::vector<PageName> pages = AllPages();
  std::string input = "1\n";
  std::string lines = expected::Lines(ScreenFile("menu.txt"), 17);
  for (const PageName& page : pages) {
    input += "x\n";
    lines += expected::Lines(page.rows, expected::ReplyRow(page.rows, page.recipe, page.page));
  }
  lines += expected::Lines(ScreenFile("closing.txt"), 10);
  ScriptedPlatform platform({.stdinIsConsole = false, .stdoutIsConsole = false});
  platform.SetStdin(input + "\n");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.stdoutBytes(), lines);
}

// The rules every page keeps, whatever it says: printable ASCII, no row
// longer than 77 characters, so that nothing wraps on 80 columns; the prompt
// last, with nothing below the row the reply is typed on; and that row at
// most the 23rd, so that at most 22 rows come before the reply and nothing
// scrolls.
TEST(RecipePagesTest, EveryPageKeepsTheScreenRules) {
  const std::vector<PageName> pages = AllPages();
  ScriptedPlatform platform;
  ASSERT_NO_FATAL_FAILURE(WalkTheCatalogue(platform, pages.size()));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const platform::ScreenShot& shot = platform.waits()[i + 1];
    const std::string where = pages[i].where();
    for (int row = 1; row <= expected::kScreenRows; ++row) {
      const std::string& text = shot.row(row);
      EXPECT_LE(text.size(), 77u) << where << " row " << row;
      for (char c : text) {
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << where << " row " << row;
      }
      if (row > shot.cursorRow) {
        EXPECT_EQ(text, "") << where << " row " << row << " is below the reply";
      }
    }
    int promptRow = expected::PromptRow(shot.rows);
    int afterPrompt = static_cast<int>(shot.row(promptRow).size()) + 1;
    EXPECT_TRUE((shot.cursorRow == promptRow && shot.cursorColumn == afterPrompt) ||
                (shot.cursorRow == promptRow + 1 && shot.cursorColumn == 1))
        << where << ": the reply is not typed after the prompt or below it";
    EXPECT_LE(shot.cursorRow, 23) << where;
  }
}

// ENTER at every page shows the recipe's pages in order, each leading on to
// the next, and at its last page goes back to the menu.
class EnterAtEveryPageTest : public ::testing::TestWithParam<int> {};

TEST_P(EnterAtEveryPageTest, ShowsThePagesThenTheMenu) {
  const int recipe = GetParam();
  const std::vector<Rows> pages = expected::PagesOf(recipe);
  ASSERT_FALSE(pages.empty());
  ScriptedPlatform platform;
  platform.Type(std::to_string(recipe) + "\r");
  for (std::size_t i = 0; i < pages.size(); ++i) platform.Type("\r");
  platform.Press({kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  ASSERT_EQ(platform.waits().size(), 1 + pages.size() + 1 + 1);
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(platform.waits()[i + 1].rows, pages[i]) << "page " << i + 1;
  EXPECT_EQ(platform.waits()[pages.size() + 1].rows, ScreenFile("menu.txt"));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EnterAtEveryPageTest, ::testing::Range(1, expected::kRecipes + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Recipe" + std::to_string(info.param);
                         });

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

const std::string kMenuTop = ScreenFile("menu.txt").at(0);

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
  EXPECT_EQ(platform.waits().at(2).rows, ScreenFile("menu.txt"));
  EXPECT_EQ(platform.waits().at(3).rows, ScreenFile("closing.txt"));
}

TEST(RecipePagesTest, ABreakWhileAPageIsDrawnStopsBetweenTwoLines) {
  const Rows page = expected::Page(15, 1);
  ScriptedPlatform platform;
  platform.Type("15\r");
  platform.WhenShown(page.at(6), {kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  EXPECT_EQ(platform.RowText(7), page.at(6));
  EXPECT_EQ(platform.RowText(8), "*Break*");
  EXPECT_EQ(platform.RowText(9), "Hit any key to return to system");
}

TEST(RecipePagesTest, APauseWhileAPageIsDrawnHaltsItUntilAKey) {
  const Rows page = expected::Page(15, 1);
  ScriptedPlatform platform;
  platform.Type("15\r");
  platform.WhenShown(page.at(3), {kPause});
  platform.Type("z");
  platform.Type("\r");
  platform.Type("\r");
  platform.Press({kBreak});
  platform.Type("x");
  ASSERT_EQ(RunScript(platform), 0);
  const platform::ScreenShot& paused = platform.waits().at(1);
  EXPECT_EQ(paused.row(4), page.at(3));
  EXPECT_EQ(paused.row(5), "");
  EXPECT_EQ(platform.waits().at(2).row(22), page.at(21));
  EXPECT_EQ(platform.waits().at(2).row(23), "");
  // The resuming key never reached the reply: ENTER alone went on to page 2,
  // whose ENTER went back to the menu.
  EXPECT_EQ(platform.waits().at(4).row(1), kMenuTop);
}

}  // namespace
}  // namespace zavelo::testing
