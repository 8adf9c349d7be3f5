// Recipe 6: a one-bowl pecan pie, with a chocolate variation.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The chocolate on row 5 is used only by the variation, which starts on row 15 and relies on the
// directions above it for the baking. Moving either part to another page would break that
// reference.
constexpr std::string_view kPage1[] = {
    "EASY PECAN PIE",
    "Ingridients:",
    "------------------------------------------------------------------------",
    "3 eggs, slightly beaten               1 cup light or dark corn syrup",
    "1 cup sugar and 1 teaspoon vanilla    2 oz semi-sweet chocolate, optional",
    "2 tablespoons butter, melted          1 1/2 cups pecan halves",
    "1 unbaked 9-inch pie shell",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 350 F. Stir the eggs, sugar, corn syrup, butter and vanilla",
    "until well blended; stir in the pecans and pour into the pie shell. Bake 50",
    "to 55 minutes, until a knife inserted 1 inch from the edge comes out clean.",
    "Cool on a rack at least 2 hours. Makes 8 servings. Refrigerate leftovers.",
    "",
    "CHOCOLATE PECAN PIE",
    "Melt the chocolate with the butter and let it cool a little, then mix and",
    "bake the pie as above.",
};

// After 17 rows the prompt is on row 18 and the reply on row 19. Finish lets an empty reply return
// to the menu.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The menu shows this label, while ShowRecipe names print jobs "EASY PECAN PIE" after the first
// line of the page.
constinit const browser::Recipe kPecanPie{6, "Pecan Pie", kPages};

}  // namespace zavelo::catalogue
