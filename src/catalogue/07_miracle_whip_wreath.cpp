// Recipe 7: a cheese spread shaped as a ring, with preserves in the center.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The cup of pecans is used in two steps: 3/4 cup goes into the mixture and the remaining 1/4 cup
// is pressed on top. Rows 8 and 9 hold several ingredients each, which keeps the list to six rows
// above the eight rows of directions.
constexpr std::string_view kPage1[] = {
    "PHILLY MIRACLE WHIP WREATH",
    "Ingredients",
    "------------------------------------------------------------------------",
    "2 packages (8 oz each) cream cheese, softened",
    "1/2 cup Miracle Whip salad dressing",
    "2 cups (8 oz) shredded sharp cheddar cheese",
    "1 cup finely chopped pecans, toasted",
    "1/4 cup sliced green onions and 1/8 teaspoon cayenne pepper",
    "3/4 cup strawberry preserves, 1 small bunch parsley, 4 dozen crackers",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "Beat the cream cheese and salad dressing with an electric mixer until smooth.",
    "Stir in the cheddar, 3/4 cup of the pecans, the green onions and the cayenne.",
    "Cover and chill about 1 hour, until firm enough to shape. Stand a small glass",
    "in the center of a serving plate. With moist hands, shape the cheese mixture",
    "around the glass into a ring about 2 inches wide, then lift out the glass.",
    "Press the rest of the pecans on top and tuck parsley sprigs around the ring.",
    "Cover and chill at least 2 hours. Just before serving, spoon the preserves",
    "into the center. Serve with the crackers. Serves 16; refrigerate leftovers.",
};

// The 19 rows of text put the prompt on row 20 and the reply on row 21, so each line added to the
// page pushes both one row further down.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// Number 7 is what the menu selection refers to, and ShowRecipe finds the recipe as entry 6 of the
// table.
constinit const browser::Recipe kMiracleWhipWreath{
    7, "Miracle Whip Wreath", kPages};

}  // namespace zavelo::catalogue
