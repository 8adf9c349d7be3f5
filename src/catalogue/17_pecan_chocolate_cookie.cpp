// Recipe 17: chocolate chip drop cookies with pecans. The chocolate runs over
// two lines of the right-hand column, the second one set further right.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// One dough has two yields, each with its own time: about 60 cookies at 9 to 11 minutes, or 48
// bars at 20 to 25, both at the 375 F set in the first direction. The last two ingredients have no
// partner on the right, so their lines simply end.
constexpr std::string_view kPage1[] = {
    "PECAN CHOCOLATE COOKIES",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 cup butter, softened              2 1/4 cups all-purpose flour",
    "3/4 cup sugar                       1 teaspoon baking soda",
    "3/4 cup packed brown sugar          1 package (12 oz) semi-sweet",
    "2 eggs and 1 teaspoon vanilla              chocolate morsels",
    "1/2 teaspoon salt",
    "1 1/2 cups coarsely chopped pecans",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 375 F. Beat the butter, sugar and brown sugar until creamy, then",
    "beat in the eggs and vanilla. Mix the flour, soda and salt and gradually beat",
    "them in. Stir in the morsels and pecans. Drop by rounded tablespoonfuls",
    "2 inches apart onto ungreased baking sheets. Bake 9 to 11 minutes, until",
    "golden brown at the edges. Let stand 2 minutes, then move to racks. Makes",
    "about 5 dozen. For 48 bars, spread the dough in a greased 15x10-inch pan and",
    "bake 20 to 25 minutes, until golden and set in the center. Cool, then cut.",
    "",
};

// These arrays have static storage duration, so they last as long as the program and a recipe may
// refer to them throughout.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kPecanChocolateCookies{
    17, "Pecan Chocolate Cookie", kPages};

}  // namespace zavelo::catalogue
