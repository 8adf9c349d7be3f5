// Recipe 20: cubes of colored gelatin set in a lemon cream.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The 5 cups of water add up from the directions: 1 1/2 cups for each of the three colored
// gelatins make 4 1/2, and the lemon gelatin takes the last 1/2 cup. Its hot liquid is the
// pineapple juice instead, so that cup is not counted as water.
constexpr std::string_view kPage1[] = {
    "CROWN JEWEL CAKE",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 package (3 oz) orange gelatin  1 cup pineapple juice",
    "1 package (3 oz) cherry gelatin  1/4 cup sugar",
    "1 package (3 oz) lime gelatin    1 1/2 cups graham cracker crumbs",
    "1 package (3 oz) lemon gelatin   1/3 cup butter, melted",
    "5 cups water, divided            1 1/2 cups whipping cream",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Make the orange, cherry and lime gelatins separately: dissolve each in 1 cup",
    "boiling water, add 1/2 cup cold water and pour into its own 8-inch square",
    "pan. Chill until firm, at least 3 hours; cut into 1/2-inch cubes. Heat the",
    "pineapple juice and sugar to boiling, dissolve the lemon gelatin in it and",
    "stir in 1/2 cup cold water. Chill until slightly thickened, about 45 minutes.",
    "Press the mixed crumbs and butter onto the bottom of a 9-inch springform pan.",
    "Whip the cream until stiff; fold in the lemon gelatin, then the cubes. Pour",
    "into the pan; chill at least 5 hours or overnight. Remove the pan side to",
    "serve. Makes 12 servings; refrigerate leftovers.",
};

// The wording of the prompt and its kind are set separately; text that promises the Main Menu has
// to go with Finish.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// This is the last entry of the menu; a recipe added after it would take 21.
constinit const browser::Recipe kCrownJewelCake{20, "Crown Jewel Cake", kPages};

}  // namespace zavelo::catalogue
