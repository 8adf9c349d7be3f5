// Recipe 10: soft spiced drop cookies.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The right-hand column lists the soda, salt and spices that are stirred into the flour before
// they meet the applesauce mixture. The nuts are optional, so the directions add them last,
// together with the raisins.
constexpr std::string_view kPage1[] = {
    "APPLESAUCE RAISIN COOKIES",
    "Ingredients",
    "-----------------------------------------------------------------------",
    "1/2 cup shortening or soft butter  1 teaspoon baking soda",
    "1 cup packed brown sugar           1/2 teaspoon salt",
    "1 egg                              1 teaspoon ground cinnamon",
    "1 cup applesauce                   1/2 teaspoon ground nutmeg",
    "2 1/4 cups all-purpose flour       1/4 teaspoon ground cloves",
    "1 cup raisins                      1/2 cup chopped walnuts, if desired",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 375 F and grease baking sheets. Beat the shortening and brown",
    "sugar until creamy, then beat in the egg and the applesauce. Stir the flour,",
    "soda, salt and spices together and stir them into the applesauce mixture,",
    "then add the raisins and nuts. Drop by rounded teaspoonfuls 2 inches apart.",
    "Bake 10 to 12 minutes, until lightly browned. Makes about 4 dozen cookies.",
    "",
};

// With 17 entries above, the last of them included, the prompt is on row 18 and the reply on row
// 19. Dropping that last entry would move both up by one.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The table is indexed from zero, so recipe 10 has to be entry 9; ShowRecipe steps through by
// position, not by this number.
constinit const browser::Recipe kApplesauceRaisinCookies{
    10, "Applesauce Raisin Cookies", kPages};

}  // namespace zavelo::catalogue
