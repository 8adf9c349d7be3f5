// Recipe 9: shortbread bars with a pineapple layer under an almond topping.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// Flour and powdered sugar are each listed twice because they serve separate steps: 1 1/2 cups and
// 1/2 cup in the crust, then 1 tablespoon of flour in the topping and 1 of powdered sugar for
// dusting. The directions repeat the amounts to tell them apart.
constexpr std::string_view kPage1[] = {
    "PINEAPPLE ALMOND BARS",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 1/2 cups all-purpose flour         2 eggs",
    "1/2 cup powdered sugar               1/2 cup sugar",
    "1/4 teaspoon salt                    1 tablespoon all-purpose flour",
    "3/4 cup cold butter, cut into        1/2 teaspoon almond extract",
    "    small pieces                     1 1/2 cups sliced almonds",
    "1 jar (12 oz) pineapple preserves      1 tablespoon powdered sugar",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 350 F; grease a 13x9-inch pan. Mix 1 1/2 cups flour, 1/2 cup",
    "powdered sugar and the salt; cut in the butter until crumbly. Press into the",
    "pan; bake 15 to 18 minutes, until the edges are light golden. Spread the",
    "preserves on the hot crust. Beat the eggs, sugar, 1 tablespoon flour and",
    "extract; stir in the almonds and spread on top. Bake 20 to 25 minutes, until",
    "golden. Cool, dust with 1 tablespoon powdered sugar and cut into 36 bars.",
    "",
};

// The closing entry of the page counts as a row like the others, so the 18 entries put the prompt
// on row 19 and the reply on row 20.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The object holds only views of the text, so the arrays must keep static storage; a local array
// would leave them dangling.
constinit const browser::Recipe kPineappleAlmondBars{
    9, "Pineapple Almond Bars", kPages};

}  // namespace zavelo::catalogue
