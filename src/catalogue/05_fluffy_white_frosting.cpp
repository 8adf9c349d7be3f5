// Recipe 5: a boiled egg-white frosting beaten over simmering water.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// Rows 6 and 7 of the left column are one ingredient with two choices, corn syrup or cream of
// tartar; the indent marks the second as a continuation. The beating adds up to 10 minutes: 1
// before the heat, 7 over it and 2 after.
constexpr std::string_view kPage1[] = {
    "FLUFFY WHITE FROSTING!",
    "Ingredients",
    "------------------------------------------------------------------------",
    "2 egg whites                        1/3 cup cold water",
    "1 1/2 cups sugar                    1/8 teaspoon salt",
    "2 teaspoons light corn syrup or     1 teaspoon vanilla",
    "    1/4 teaspoon cream of tartar    Food coloring, if desired",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "In the top of a double boiler, combine the egg whites, sugar, corn syrup or",
    "cream of tartar, water and salt. Beat 1 minute with an electric mixer on",
    "high. Set over boiling water, not in it, and beat constantly on high for",
    "7 minutes, until the frosting stands in stiff peaks. Take it off the heat,",
    "add the vanilla and any coloring, and beat 2 minutes more, until thick enough",
    "to spread. Frosts the tops and sides of two 9-inch layers.",
};

// The prompt's row follows from the line count: 15 rows of text put it on row 16 and the reply on
// row 17.
constexpr Page kPages[] = {
    {kPage1, {"When you are finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// The values fill Recipe's members in declaration order, so reordering that struct affects this
// initializer.
constinit const browser::Recipe kFluffyWhiteFrosting{
    5, "Fluffy White Frosting", kPages};

}  // namespace zavelo::catalogue
