// Recipe 12: spiced meringue drops with walnuts.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

constexpr std::string_view kPage1[] = {
    "WALNUT SPICE KISSES",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "2 egg whites, at room temperature    1/2 teaspoon ground cinnamon",
    "1/8 teaspoon salt                    1/4 teaspoon ground nutmeg",
    "1/8 teaspoon cream of tartar         1/8 teaspoon ground cloves",
    "2/3 cup sugar                        1 cup finely chopped walnuts",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 250 F and line baking sheets with foil. Beat the egg whites,",
    "salt and cream of tartar until foamy. Mix the sugar and spices and beat them",
    "in a spoonful at a time, until stiff and glossy. Fold in the walnuts. Drop by",
    "teaspoonfuls and bake 40 minutes, then cool in the turned-off oven 1 hour.",
    "",
};

constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kWalnutSpiceKisses{
    12, "Walnut Spice Kisses", kPages};

}  // namespace zavelo::catalogue
