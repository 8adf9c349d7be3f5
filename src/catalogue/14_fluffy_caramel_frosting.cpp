// Recipe 14: a brown sugar syrup beaten into egg whites.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The lines stand in the order they are read on the screen. The longest are 77 characters, so each
// stays inside an 80-column row; a rewrapped line has to keep to that.
constexpr std::string_view kPage1[] = {
    "FLUFFY CARAMEL FROSTING",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 1/2 cups packed brown sugar",
    "1/2 cup water",
    "1/4 teaspoon cream of tartar",
    "2 egg whites, at room temperature",
    "1/8 teaspoon salt",
    "1 teaspoon vanilla",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "In a heavy saucepan, combine the brown sugar, water and cream of tartar. Stir",
    "over medium heat until the sugar dissolves, then cover the pan for 2 minutes",
    "so the steam washes any sugar crystals down the sides. Uncover and boil",
    "without stirring to 242 F on a candy thermometer, when the syrup spins a long",
    "thread from a spoon. Meanwhile, beat the egg whites with the salt until stiff",
    "peaks form. Pour the hot syrup into the whites in a very thin stream, beating",
    "constantly on high. Add the vanilla and beat until the frosting holds its",
    "shape. Spread at once; fills and frosts two 9-inch layers.",
    "",
};

// A single page is also the last one, so its prompt is of the Finish kind: an empty reply there
// goes back to the menu.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// constinit makes the compiler refuse an initializer that would have to run at startup, so the
// recipe is ready before any of the program's code runs.
constinit const browser::Recipe kFluffyCaramelFrosting{
    14, "Fluffy Caramel Frosting", kPages};

}  // namespace zavelo::catalogue
