// Every recipe of the catalogue keeps its page layouts: titles, headings and
// rules exactly, ingredient columns at their positions, line lengths and
// characters, and each page's prompt; and the catalogue as a whole keeps the
// rules that let every page fit the screen.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue_layout.h"

namespace zavelo::catalogue_layout {
namespace {

constexpr int kRecipes = 20;

class RecipeLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(RecipeLayoutTest, KeepsItsLayout) {
  const int number = GetParam();
  const RecipeLayout& layout =
      CatalogueLayouts().at(static_cast<std::size_t>(number - 1));
  ASSERT_EQ(layout.number, number) << "layout table out of order";

  const browser::RecipeCatalogue& catalogue = catalogue::Catalogue();
  ASSERT_LE(number, catalogue.count())
      << "the catalogue holds only " << catalogue.count() << " recipes";

  const auto problems = CheckRecipe(layout, catalogue.recipe(number));
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, RecipeLayoutTest, ::testing::Range(1, kRecipes + 1),
    [](const ::testing::TestParamInfo<int>& info) {
      return "Recipe" + std::to_string(info.param);
    });

TEST(CatalogueInvariantsTest, HoldOverTheWholeCatalogue) {
  const auto problems = CheckCatalogueInvariants(catalogue::Catalogue());
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

}  // namespace
}  // namespace zavelo::catalogue_layout
