// Recipe 2. Each entry of a page's lines is one row of the screen, exactly as
// shown; the blanks before a right-hand column are part of the text.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

constexpr std::string_view kPage1[] = {
    "STRAWBERRY PINEAPPLE MOLD",
    "Ingredients:",
    "------------------------------------------------------------------------",
    "1 package (6 oz) strawberry gelatin      2 ripe bananas, mashed",
    "1 1/2 cups boiling water                 1 cup dairy sour cream",
    "1 package (16 oz) frozen strawberries    1/2 cup chopped pecans",
    "1 can (20 oz) crushed pineapple,         Lettuce leaves for serving",
    "        undrained",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "Dissolve the gelatin in the boiling water. Add the frozen strawberries and",
    "stir until they thaw, then stir in the pineapple, bananas and pecans. Pour",
    "half into a 6-cup mold and chill until firm, about 1 hour; keep the rest at",
    "room temperature. Spread the sour cream over the firm layer, spoon on the",
    "rest of the gelatin and chill overnight. Unmold onto lettuce to serve.",
};

constexpr Page kPages[] = {
    {kPage1, {"ENJOY! When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kStrawberryPineappleMold{
    2, "Strawberry Pineapple Mold", kPages};

}  // namespace zavelo::catalogue
