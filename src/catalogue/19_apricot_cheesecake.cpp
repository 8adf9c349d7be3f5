// Recipe 19: a baked cheesecake swirled and glazed with apricot preserves.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The cup of preserves is used in two halves: 1/2 cup is warmed and swirled into the batter, and
// the remaining 1/2 cup is spread over the chilled cake. The note about softening stands among the
// ingredients because that hour has to pass before the mixing.
constexpr std::string_view kPage1[] = {
    "APRICOT CHEESECAKE",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 1/2 cups graham cracker crumbs    3/4 cup sugar",
    "1/4 cup butter, melted              3 eggs and 1 teaspoon vanilla",
    "3 packages (8 oz each) cream cheese",
    "1/2 cup dairy sour cream            1 cup apricot preserves, divided",
    "(Soften the cream cheese 1 hour.)",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 325 F. Press the mixed crumbs and butter onto the bottom of a",
    "9-inch springform pan; bake 10 minutes, until set. Beat the softened cream",
    "cheese and sugar until smooth; beat in the sour cream and vanilla, then the",
    "eggs one at a time on low speed, just until blended. Pour over the crust.",
    "Warm 1/2 cup of the preserves until runny, drop by spoonfuls onto the batter",
    "and swirl with a knife. Bake 55 to 60 minutes, until the edge is set and the",
    "center barely jiggles. Run a knife around the rim; cool 1 hour, then chill",
    "at least 4 hours. To serve, warm the rest of the preserves, spread over the",
    "top and remove the rim. Makes 12 servings. Refrigerate leftovers.",
};

// Should a second page be added, this prompt becomes a Continue one and Finish moves to the new
// page, as in the carrot nut cake.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// 19 is written by hand, not derived from the place in kInMenuOrder, so moving the recipe means
// changing both.
constinit const browser::Recipe kApricotCheesecake{
    19, "Apricot Cheesecake", kPages};

}  // namespace zavelo::catalogue
