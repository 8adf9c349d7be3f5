// Recipe 3: a sweet biscuit round split and filled with berries.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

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
    "Slice the strawberries into a bowl, sprinkle them with 6 tablespoons of the",
    "sugar and let stand while you make the cake. Heat oven to 425 F and grease an",
    "8-inch round cake pan. Mix the flour, the remaining 2 tablespoons sugar, the",
    "baking powder and salt. Cut in the butter until the mixture looks like coarse",
    "crumbs, then stir in the milk just until moistened. Spread the soft dough in",
    "the pan and bake 15 to 20 minutes, until golden. Cool 10 minutes, split into",
    "two layers and fill and top with the berries and cream. Serve warm.",
};

constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kStrawberryShortcake{
    3, "Strawberry Shortcake", kPages};

}  // namespace zavelo::catalogue
