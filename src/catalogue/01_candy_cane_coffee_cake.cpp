// Recipe 1: three braided coffee cakes shaped as candy canes. The first page
// lists the dough beside the fruit-nut filling; the second page finishes
// the directions and gives the glaze.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The first entry doubles as the recipe's title(), which ShowRecipe sets as the print subject; the
// menu shows menuLabel instead. The right-hand text starts at column 47 on rows 2 to 7, so a
// change to the left text must adjust the blanks after it.
constexpr std::string_view kPage1[] = {
    "CANDY CANE COFFEE CAKES (Makes 3 coffee cakes)",
    "Ingredients:                                  Fruit-Nut Filling",
    "2 cups dairy sour cream                       1 1/2 cups dried apricots",
    "2 packages active dry yeast                   1 cup maraschino cherries",
    "1/2 cup warm water (105 to 115 F)             3/4 cup chopped walnuts",
    "About 6 cups all-purpose flour                1/2 cup packed brown sugar",
    "1/3 cup sugar, 2 eggs and 2 teaspoons salt    1/4 cup butter, melted",
    "1/4 cup butter or margarine, softened",
    "Glaze: 2 cups powdered sugar, 2 tbsp water",
    "==========================================================================",
    "Heat the sour cream in a small saucepan just until lukewarm. In a large bowl,",
    "dissolve the yeast in the warm water. Add the warm sour cream, 2 cups of the",
    "flour, the sugar, butter, eggs and salt, and beat until smooth. Stir in",
    "enough of the remaining flour to make a soft dough that leaves the side of",
    "the bowl, then turn it out and knead about 10 minutes, until smooth.",
};

// title() reads only the first page, so this heading never names a print job. The sizes fit
// together: a 6-inch width less a 2-inch cut on each side leaves a 2-inch center strip for the
// filling.
constexpr std::string_view kPage2[] = {
    "CANDY CANE COFFE CAKE (continued)",
    "Place the dough in a greased bowl, turn it greased side up, cover and let",
    "rise in a warm place until double, about 1 hour. Meanwhile finely chop the",
    "apricots and drained cherries and mix them with the walnuts, brown sugar and",
    "melted butter. Punch the dough down and divide it into 3 equal parts. Roll",
    "each part into a 15x6-inch rectangle and lay it on a greased baking sheet.",
    "With scissors, make 2-inch cuts at 1/2-inch intervals along both long sides,",
    "leaving the center strip whole. Spread one third of the filling down each",
    "center strip. Cross the cut strips over the filling, alternating from side to",
    "side, so they overlap like a braid. Stretch each braid to about 22 inches and",
    "curve one end into a cane. Cover and let rise until double, about 45 minutes;",
    "heat the oven to 375 F meanwhile. Bake 15 to 20 minutes, until golden brown.",
    "",
    "GLAZE RECIPE FOLLOWS",
    "Stir the powdered sugar and water until smooth, adding drops more water if",
    "needed to make it thin enough to pour. Drizzle over the warm canes; let set.",
};

// Order matters: ShowRecipe moves past a Continue page whatever the reply, and only a Finish page
// can return to the menu. Page 1 has 15 rows, so its prompt and reply share row 16; page 2 has 16,
// so the prompt is on row 17 and the reply on row 18.
constexpr Page kPages[] = {
    {kPage1, {"Press ENTER when ready to continue to next step",
              PromptForm::SameLine, PromptKind::Continue}},
    {kPage2, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The spans copy nothing: they point into the arrays above, which last as long as the program.
// constinit makes the build fail unless this is constant-initialized, so it is ready before any
// dynamic initializer runs.
constinit const browser::Recipe kCandyCaneCoffeeCake{
    1, "Candy Cane Coffee Cake", kPages};

}  // namespace zavelo::catalogue
