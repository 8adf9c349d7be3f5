// Recipe 12: spiced meringue drops with walnuts.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// The yield and the timing belong together: small teaspoonfuls dry in 40 minutes at 250 F and then
// stay in the turned-off oven for an hour, so the whole bake takes about 1 hour 40 minutes.
constexpr std::string_view kPage1[] = {
    "WALNUT SPICE KISSES",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "2 egg whites, at room temperature    1/2 teaspoon ground cinnamon",
    "1/8 teaspoon salt                    1/4 teaspoon ground nutmeg",
    "1/8 teaspoon cream of tartar         1/8 teaspoon ground cloves",
    "2/3 cup sugar                        1 cup finely chopped walnuts",
    "-----------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 250 F; line baking sheets with foil. Beat the egg whites, salt",
    "and cream of tartar until foamy. Gradually beat in the sugar and spices until",
    "stiff and glossy; fold in the nuts. Drop by teaspoonfuls 1 inch apart. Bake",
    "40 minutes, until dry; cool in the turned-off oven 1 hour. Makes 3 dozen.",
    "",
};

// The 14 entries put the prompt on row 15 and the reply on row 16.
constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// Being constant-initialized, this can be pointed to by a constant table without depending on the
// order in which source files are initialized.
constinit const browser::Recipe kWalnutSpiceKisses{
    12, "Walnut Spice Kisses", kPages};

}  // namespace zavelo::catalogue
