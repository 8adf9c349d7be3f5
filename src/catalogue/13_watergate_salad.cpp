// Recipe 13: a pistachio pudding and pineapple salad.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The pineapple is listed undrained because its juice is the only liquid that the pudding mix is
// stirred into. Each ingredient has a row to itself, so there is no second column to keep aligned.
constexpr std::string_view kPage1[] = {
    "WATERGATE SALAD",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 package (3.4 oz) instant pistachio pudding mix",
    "1 can (20 oz) crushed pineapple in juice, undrained",
    "1 cup miniature marshmallows",
    "1/2 cup chopped pecans or walnuts",
    "1 container (8 oz) frozen whipped topping, thawed",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "In a large bowl, stir the pudding mix into the pineapple and its juice until",
    "well blended. Stir in the marshmallows and nuts, then gently fold in the",
    "whipped topping. Cover and chill at least 1 hour. Makes 8 servings.",
    "",
};

// As in the other one-page recipes, the only page is also the last, so it takes Finish. Its 14
// entries put the prompt on row 15.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// ShowRecipe goes on from here to recipe 14 unless count() is 13.
constinit const browser::Recipe kWatergateSalad{13, "Watergate Salad", kPages};

}  // namespace zavelo::catalogue
