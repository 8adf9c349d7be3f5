// Recipe 18: cheesecake squares on a walnut crumb crust.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The left-hand column lists the crust and the right-hand one the filling, so an ingredient moved
// across changes which part it seems to belong to. The yield follows from the pan: 8 inches cut
// into 2-inch squares gives 4 by 4, or 16 cookies.
constexpr std::string_view kPage1[] = {
    "CHEESECAKE COOKIES",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1/3 cup butter, softened            8 oz cream cheese, softened",
    "1/3 cup packed brown sugar          1/4 cup sugar",
    "1 cup all-purpose flour             1 egg",
    "1/2 cup finely chopped walnuts      1 tablespoon lemon juice",
    "1/8 teaspoon salt                   1/2 teaspoon vanilla",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 350 F. Beat the butter and brown sugar until creamy. Add the",
    "flour, walnuts and salt and mix until the mixture forms fine crumbs. Set",
    "aside 1 cup of the crumbs for the top. Press the rest firmly onto the bottom",
    "of an ungreased 8-inch square pan and bake 12 to 15 minutes, until lightly",
    "browned. Meanwhile, beat the softened cream cheese with the sugar until",
    "smooth, then beat in the egg, lemon juice and vanilla. Spread the cheese",
    "mixture over the hot crust and sprinkle the reserved crumbs on top. Bake",
    "25 minutes longer, until set. Cool in the pan, then chill at least 1 hour and",
    "cut into 2-inch squares. Store in the refrigerator. Makes 16 cookies.",
    "",
};

// kPages and kPage1 are local to this file, which is why the other recipe files can use the same
// names without a clash.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The extern declaration in recipes.h gives this const external linkage; without that include it
// would be local here.
constinit const browser::Recipe kCheesecakeCookies{
    18, "Cheesecake Cookies", kPages};

}  // namespace zavelo::catalogue
