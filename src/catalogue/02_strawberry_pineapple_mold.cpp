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
    "1 can (20 oz) crushed pineapple,         8 lettuce leaves for serving",
    "        undrained",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "Dissolve the gelatin in the boiling water. Stir in the frozen strawberries",
    "until thawed, then the pineapple, bananas and pecans. Pour half into a 10-cup",
    "mold; chill until firm, about 1 hour, keeping the rest at room temperature.",
    "Spread on the sour cream, spoon the rest over it and chill overnight. Dip the",
    "mold in warm water 10 seconds; unmold onto lettuce. Serves 12; keep chilled.",
};

constexpr Page kPages[] = {
    {kPage1, {"ENJOY! When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kStrawberryPineappleMold{
    2, "Strawberry Pineapple Mold", kPages};

}  // namespace zavelo::catalogue
