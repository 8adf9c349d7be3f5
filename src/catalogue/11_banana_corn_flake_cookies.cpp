// Recipe 11: banana drop cookies rolled in crushed corn flakes.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The corn flakes share the right-hand column with the dry ingredients but stay out of the dough:
// they are the coating, which is why the directions name them only after the chilling. The oven is
// heated after that half-hour rest rather than at the start.
constexpr std::string_view kPage1[] = {
    "BANANA CORN FLAKE COOKIES",
    "Ingredients",
    "-----------------------------------------------------------------------",
    "2/3 cup butter, softened         2 cups all-purpose flour",
    "1 cup sugar                      2 teaspoons baking powder",
    "2 eggs                           1/4 teaspoon baking soda",
    "1 cup mashed ripe bananas        1/2 teaspoon salt",
    "1 teaspoon vanilla               3 cups corn flakes, crushed",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Beat the butter and sugar until creamy. Beat in the eggs, then the bananas",
    "and vanilla. Stir the flour, baking powder, soda and salt together and stir",
    "them into the banana mixture until just blended. The dough is soft, so chill",
    "it about 30 minutes to make it easier to handle. Heat oven to 375 F and",
    "grease baking sheets. Drop the dough by rounded teaspoonfuls into the crushed",
    "corn flakes and roll gently to coat. Place 2 inches apart and bake 10 to",
    "12 minutes, until golden. Cool on racks. Makes about 5 dozen cookies.",
    "",
};

// The page has 18 entries, so the prompt is on row 19 and the reply on row 20, where an empty one
// ends ShowRecipe with BackToMenu.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// ShowRecipe reaches this recipe either from the menu or by a reply that is not empty at the end
// of recipe 10.
constinit const browser::Recipe kBananaCornFlakeCookies{
    11, "Banana Corn Flake Cookies", kPages};

}  // namespace zavelo::catalogue
