// Recipe 8: a no-bake cream cheese pie topped with cherries.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The page needs no oven step: the filling thickens as the lemon juice is stirred into the
// condensed milk mixture, then sets in at least 3 hours of chilling. The cherry filling is listed
// as chilled because it goes on last.
constexpr std::string_view kPage1[] = {
    "CHERRY CHEESE PIE",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 graham cracker pie crust (9 inch), ready-made or homemade",
    "1 package (8 oz) cream cheese, softened",
    "1 can (14 oz) sweetened condensed milk",
    "1/3 cup lemon juice",
    "1 teaspoon vanilla extract",
    "1 can (21 oz) cherry pie filling, chilled",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "In a large bowl, beat the cream cheese until fluffy. Gradually beat in the",
    "condensed milk until smooth, then stir in the lemon juice and vanilla; it",
    "thickens as you stir. Pour into the crust and chill at least 3 hours, until",
    "set. Top with the cherry filling to serve. Serves 8; refrigerate leftovers.",
};

// The 15 rows above leave row 16 for the prompt and row 17 for the reply.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// A reply that is not empty moves ShowRecipe from here to recipe 9, which sets its own print
// subject.
constinit const browser::Recipe kCherryCheesePie{
    8, "Cherry Cheese Pie", kPages};

}  // namespace zavelo::catalogue
