// Recipe 19: a baked cheesecake swirled and glazed with apricot preserves.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

constexpr std::string_view kPage1[] = {
    "APRICOT CHEESECAKE",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 1/2 cups graham cracker crumbs    3/4 cup sugar",
    "1/4 cup butter, melted              3 eggs",
    "3 packages (8 oz) cream cheese",
    "1/2 cup dairy sour cream            1 teaspoon vanilla",
    "1 cup apricot preserves, divided",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 325 F. Mix the crumbs and butter and press them onto the bottom",
    "of a 9-inch springform pan. Bake 10 minutes. Beat the softened cream cheese",
    "and sugar until smooth, then beat in the sour cream and vanilla. Add the eggs",
    "one at a time, beating on low speed just until blended. Pour over the crust.",
    "Warm 1/2 cup of the preserves until runny, drop it by spoonfuls onto the",
    "batter and swirl with a knife. Bake 55 to 60 minutes, until the center is",
    "almost set. Run a knife around the rim, cool 1 hour, then chill at least",
    "4 hours. Before serving, warm the remaining preserves and spread them over",
    "the top as a glaze. Remove the rim of the pan and cut with a wet knife.",
};

constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kApricotCheesecake{
    19, "Apricot Cheesecake", kPages};

}  // namespace zavelo::catalogue
