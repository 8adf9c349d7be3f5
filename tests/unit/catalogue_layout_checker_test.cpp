// The layout checker finds each kind of fault in a page and names it: a small
// fixture page that keeps its layout, and the same page broken one way at a
// time.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/recipe.h"
#include "catalogue_layout.h"

namespace zavelo::catalogue_layout {
namespace {

using browser::PromptForm;
using browser::PromptKind;

// `left` from position 1, then blanks, then `right` from `position`.
std::string Columns(std::string left, int position, std::string_view right) {
  // Position p counts from 1, so padding to p - 1 characters puts the right entry at p: for 40 the
  // left part becomes 39 characters long. resize also cuts, so a left text longer than p - 1 would
  // lose its end without notice.
  left.resize(static_cast<std::size_t>(position - 1), ' ');
  return left + std::string(right);
}

// The static is built on the first call and then shared, so the returned reference stays valid
// through all tests. It is const because each row breaks a FixturePage and never the layout.
const PageLayout& FixtureLayout() {
  static const PageLayout layout = Page(
      15,
      {Line(1, Title("FIXTURE CAKE")),
       Line(2, Heading("Ingredients:")),
       Line(3, Rule(71, '-')),
       Line(4, TwoColumns(40)),
       Line(5, LeftContinuation(4, 40)),
       Line(6, TwoColumns(40)),
       Line(7, RightContinuation(47)),
       Line(8, LeftOnly(40)),
       Line(9, LeftContinuationOnly(6, 40)),
       Line(10, OneColumn()),
       Line(11, Note()),
       Line(12, Rule(71, '-')),
       Line(13, Heading("DIRECTIONS:")),
       Line(14, Direction()),
       Line(15, Empty())},
      Prompt(PromptKind::Continue, PromptForm::NextLine,
             "Press ENTER to continue"));
  return layout;
}

// A page that keeps FixtureLayout(); the rows below break it.
struct FixturePage {
  std::vector<std::string> lines = {
      "FIXTURE CAKE",
      "Ingredients:",
      std::string(71, '-'),
      Columns("2 cups flour", 40, "1 cup sugar"),
      Columns("    sifted twice", 40, "1/2 cup butter"),
      Columns("1 tsp salt", 40, "1 (6 oz.) package chocolate"),
      Columns("2 eggs", 47, "chips, melted"),
      "1 cup chopped pecans",
      "      or walnuts",
      "1 tsp vanilla",
      "(Frosts one 9-inch layer)",
      std::string(71, '-'),
      "DIRECTIONS:",
      "Cream butter and sugar; beat in the eggs one at a time.",
      "",
  };
  browser::PagePrompt prompt{"Press ENTER to continue", PromptForm::NextLine,
                             PromptKind::Continue};

  // The views are made anew on each call because they point into `lines`: one taken before a row
  // changed its string could keep the old length or dangle. Recipe 7 and page 2 are only labels,
  // which come back in each message as "recipe 7 page 2".
  std::vector<std::string> Check() const {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const browser::Page page{views, prompt};
    return CheckPage(7, 2, FixtureLayout(), page);
  }
};

// The unbroken page must give an empty list; otherwise each row below would report that problem
// besides its own and fail too.
TEST(CatalogueLayoutCheckerTest, PageThatKeepsItsLayoutHasNoProblems) {
  const auto problems = FixturePage{}.Check();
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

// The fault text also becomes the test's name, so two rows must still differ once blanks and
// punctuation are dropped.
struct BrokenPage {
  const char* fault;
  std::function<void(FixturePage&)> breakIt;
  std::string problem;  // the one problem the checker must report
};

// GoogleTest finds this overload through the namespace of BrokenPage, so it must stay beside the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenPage& row, std::ostream* os) { *os << row.fault; }

class CatalogueLayoutFaultTest : public ::testing::TestWithParam<BrokenPage> {};

// The whole list is compared, so a second problem fails the test just as a missing one does. Each
// break must therefore violate one rule and keep within the others.
TEST_P(CatalogueLayoutFaultTest, ReportsExactlyTheFault) {
  FixturePage page;
  GetParam().breakIt(page);
  EXPECT_EQ(page.Check(), std::vector<std::string>{GetParam().problem})
      << "fault: " << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(
    OneFaultPerRow, CatalogueLayoutFaultTest,
    ::testing::Values(
        BrokenPage{"right entry one position off",
                   [](FixturePage& p) {
                     // Padding to 38 characters starts the right entry at 39, one short of the
                     // column.
                     p.lines[3] = Columns("2 cups flour", 39, "1 cup sugar");
                   },
                   "recipe 7 page 2 line 4: right entry at position 39, "
                   "expected 40"},
        BrokenPage{"left continuation indented one blank short",
                   [](FixturePage& p) {
                     p.lines[4] =
                         Columns("   sifted twice", 40, "1/2 cup butter");
                   },
                   "recipe 7 page 2 line 5: left continuation indented 3 "
                   "blanks, expected 4"},
        BrokenPage{"left-only line reaching into the right column",
                   [](FixturePage& p) {
                     // The text "salt" fills positions 40 to 43, hence the 43 in the message. The
                     // limit of 38 leaves position 39 blank before the column at 40.
                     p.lines[7] = Columns("1 cup chopped pecans", 40, "salt");
                   },
                   "recipe 7 page 2 line 8: left entry only, but the text "
                   "reaches position 43; it must end by position 38, before "
                   "the right column at 40"},
        BrokenPage{"ingredient line of 75 characters",
                   [](FixturePage& p) {
                     // 6 + 69 = 75 characters, one past the limit for ingredient lines and still
                     // below the 77 allowed to direction lines.
                     p.lines[9] = "1 tsp " + std::string(69, 'x');
                   },
                   "recipe 7 page 2 line 10: 75 characters, ingredient lines "
                   "hold at most 74"},
        BrokenPage{"trailing blank",
                   [](FixturePage& p) { p.lines[13] += ' '; },
                   "recipe 7 page 2 line 14: ends with a blank"},
        BrokenPage{"tab character",
                   [](FixturePage& p) { p.lines[13][5] = '\t'; },
                   "recipe 7 page 2 line 14: character 0x09 at position 6 is "
                   "not printable ASCII"},
        BrokenPage{"direction line of 78 characters",
                   [](FixturePage& p) {
                     // 5 + 73 = 78 characters, the shortest length that breaks the limit of 77.
                     p.lines[13] = "Bake " + std::string(73, 'x');
                   },
                   "recipe 7 page 2 line 14: 78 characters, at most 77"},
        BrokenPage{"wrong heading text",
                   [](FixturePage& p) { p.lines[12] = "DIRECTION:"; },
                   "recipe 7 page 2 line 13: heading \"DIRECTION:\", expected "
                   "\"DIRECTIONS:\""},
        BrokenPage{"rule one character short",
                   [](FixturePage& p) { p.lines[2].pop_back(); },
                   "recipe 7 page 2 line 3: rule of 70 '-', expected 71 '-'"},
        BrokenPage{"wrong prompt kind",
                   [](FixturePage& p) { p.prompt.kind = PromptKind::Finish; },
                   "recipe 7 page 2 prompt: kind Finish, expected Continue"}),
    [](const ::testing::TestParamInfo<BrokenPage>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so the fault
      // text is joined in capitalised words: "left-only line" gives "LeftOnlyLine".
      std::string name;
      bool upper = true;
      for (const char* c = info.param.fault; *c != '\0'; ++c) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
          name += upper ? static_cast<char>(std::toupper(*c)) : *c;
          upper = false;
        } else {
          // A run of several separators still yields one capital, since the flag is merely set
          // again.
          upper = true;
        }
      }
      return name;
    });

// A two-recipe catalogue that breaks each catalogue-wide rule once.
TEST(CatalogueLayoutCheckerTest, CatalogueInvariantsReportEachBrokenRule) {
  using Lines = std::vector<std::string_view>;
  // Twelve is the smallest line count accepted, so the first page breaks no rule.
  const Lines twelve(12, "x");
  const Lines eleven(11, "x");
  // 21 lies within the range 12 to 21 but is reserved for recipe 15 page 1, so this page gets that
  // message and not the range one.
  const Lines twentyOne(21, "x");
  // 22 lines break two rules at once: the range, and the screen height, as the prompt on its own
  // row makes 23.
  const Lines twentyTwo(22, "x");
  const browser::Page first[] = {
      {twelve, {"Press ENTER to continue", PromptForm::SameLine,
                PromptKind::Continue}},
      {twentyOne, {"Press ENTER to continue", PromptForm::NextLine,
                   PromptKind::Finish}},
      {twentyTwo, {"Press ENTER to continue", PromptForm::NextLine,
                   PromptKind::Finish}},
  };
  // The first line repeats the menu label of the second recipe, which brings out the "same text as
  // the title" problem. The 11 lines are one below the minimum.
  const Lines titled = {"PECAN PIE", "x", "x", "x", "x", "x",
                        "x",         "x", "x", "x", "x"};
  // Finish is right here, as this is the recipe's only page; just the form and the 12-character
  // text are reported.
  const browser::Page second[] = {
      {titled, {"Press ENTER.", PromptForm::SameLine, PromptKind::Finish}},
  };
  const browser::Recipe one{1, "Candy Cane Coffee Cake Rolls", first};
  // Number 3 in second place breaks the numbering. The later messages still say "recipe 2", so
  // they go by the place in the table and not by this number.
  const browser::Recipe two{3, "PECAN PIE", second};
  // The table holds pointers to the locals above, which must live until the check has run. The
  // order of the expected list matters too: recipe count first, then each recipe in turn, and the
  // page total of 3 + 1 = 4 last.
  const browser::Recipe* const table[] = {&one, &two};

  EXPECT_EQ(
      CheckCatalogueInvariants(browser::RecipeCatalogue{table}),
      (std::vector<std::string>{
          "catalogue: 2 recipes, expected 20",
          "recipe 1: menu label \"Candy Cane Coffee Cake Rolls\" is 28 "
          "characters, at most 25",
          "recipe 1 page 2: 21 lines; only recipe 15 page 1 has 21",
          "recipe 1 page 2 prompt: kind Finish, expected Continue before the "
          "recipe's last page",
          "recipe 1 page 3: 22 lines, expected 12 to 21",
          "recipe 1 page 3: 22 lines and the prompt row fill 23 rows, at most "
          "22",
          "catalogue entry 2: number 3, expected 2",
          "recipe 2: menu label \"PECAN PIE\" is the same text as the title",
          "recipe 2 page 1: 11 lines, expected 12 to 21",
          "recipe 2 page 1 prompt: form SameLine; only recipe 1 page 1 is "
          "SameLine",
          "recipe 2 page 1 prompt: text \"Press ENTER.\" is 12 characters, "
          "expected 23 to 57",
          "catalogue: 4 pages in all, expected 25",
      }));
}

}  // namespace
}  // namespace zavelo::catalogue_layout
