// Recipe 3: a sweet biscuit round split and filled with berries.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The sugar is divided the way the directions use it: 1/2 cup is 8 tablespoons, 6 for the berries
// and 2 for the dough. A change to one of these amounts needs the others changed too.
constexpr std::string_view kPage1[] = {
    "STRAWBERRY SHORT CAKE",
    "Ingredients",
    "------------------------------------------------------------------------",
    "2 cups all-purpose flour                1/2 cup cold butter",
    "1/2 cup sugar, divided                  3/4 cup milk",
    "1 tablespoon baking powder              1 quart fresh strawberries",
    "1/2 teaspoon salt                       1 cup whipping cream, whipped",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "Slice the berries into a bowl, toss with 6 tablespoons of the sugar and let",
    "stand 30 minutes. Heat oven to 425 F; grease an 8-inch round pan. Mix the",
    "flour, the other 2 tablespoons sugar, the baking powder and salt. Cut in the",
    "butter until like coarse crumbs; stir in the milk just to moisten. Spread the",
    "dough in the pan. Bake 15 to 20 minutes, until golden. Cool 10 minutes in the",
    "pan, then turn out on a rack. Split into two layers; fill and top with",
    "berries and cream. Serve warm. Makes 8 servings; refrigerate leftovers.",
};

// A single page must carry Finish: with Continue, ShowRecipe would run on to recipe 4 without
// testing the reply. The 16 rows above put the prompt on row 17 and the reply on row 18.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// recipe(3) reads entry 2 of the table and does not compare it with this number, so the two must
// be kept in step.
constinit const browser::Recipe kStrawberryShortcake{
    3, "Strawberry Shortcake", kPages};

}  // namespace zavelo::catalogue
