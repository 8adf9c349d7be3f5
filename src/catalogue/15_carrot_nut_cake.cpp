// Recipe 15: the cake on the first page, the frosting on the second. The
// first page is the longest of the catalogue: 21 lines and its prompt row.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// Two ingredients share one string, so the gap between them is part of the text: the right-hand
// ones start at column 39, and a change to a left-hand amount needs the blanks after it adjusted.
// The last line announces the frosting, so kPage2 has to come next.
constexpr std::string_view kPage1[] = {
    "CARROT NUT CAKE",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "2 cups all-purpose flour              4 eggs",
    "2 cups sugar                          1 1/4 cups vegetable oil",
    "2 teaspoons baking powder             1 teaspoon vanilla",
    "1 1/2 teaspoons baking soda           3 cups finely shredded carrots",
    "1 teaspoon salt                       1 cup drained crushed pineapple",
    "2 teaspoons ground cinnamon           1 1/2 cups chopped walnuts or pecans",
    "1/2 teaspoon ground nutmeg            1/2 cup raisins",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 350 F. Grease and flour a 13x9-inch baking pan. In a large bowl,",
    "stir together the flour, sugar, baking powder, soda, salt, cinnamon and",
    "nutmeg. In another bowl, beat the eggs with the oil and vanilla, then add",
    "them to the flour mixture; stir until smooth. Fold in the carrots, pineapple,",
    "raisins and 1 cup of the nuts; spread the batter in the pan. Bake 40 to 45",
    "minutes, until a wooden pick inserted in the center comes out clean. Cool",
    "completely in the pan on a rack. For two greased, floured 9-inch layers, bake",
    "30 to 35 minutes, until a pick comes out clean; cool 10 minutes, turn out.",
    "**CREAM CHEESE FROSTING FOLLOWS**",
};

// The amounts carry over from the first page. Of the 1 1/2 cups of nuts listed there, 1 cup goes
// into the batter and the other 1/2 cup is sprinkled on here. The right-hand column starts at
// column 37, two to the left of the first page's.
constexpr std::string_view kPage2[] = {
    "CREAM CHEESE FROSTING",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "8 oz cream cheese, softened         1 teaspoon vanilla",
    "1/2 cup butter, softened            Pinch of salt",
    "4 cups powdered sugar",
    "(Frosts the top of a 13x9-inch cake, or fills and frosts two 9-inch layers.)",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Beat the cream cheese and butter until fluffy, then beat in the vanilla and",
    "salt. Add the powdered sugar a cup at a time, beating until creamy; if it is",
    "too soft, chill it 15 minutes. Spread over the cooled cake and sprinkle with",
    "the other 1/2 cup nuts. Makes 15 servings. Keep the cake refrigerated.",
    "",
};

// The pages are listed in reading order. Only the last has a Finish prompt; the one before it has
// Continue, since ENTER there leads to the frosting and not to the menu.
constexpr Page kPages[] = {
    {kPage1, {"When ready to continue, press ENTER.",
              PromptForm::NextLine, PromptKind::Continue}},
    {kPage2, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The number agrees with the recipe's place in kInMenuOrder, where it is the fifteenth entry.
constinit const browser::Recipe kCarrotNutCake{15, "Carrot Nut Cake", kPages};

}  // namespace zavelo::catalogue
