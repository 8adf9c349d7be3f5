// Recipe 6: a one-bowl pecan pie, with a chocolate variation.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

constexpr std::string_view kPage1[] = {
    "EASY PECAN PIE",
    "Ingridients:",
    "------------------------------------------------------------------------",
    "3 eggs, slightly beaten               1 cup light or dark corn syrup",
    "1 cup sugar                           1 teaspoon vanilla",
    "2 tablespoons butter, melted          1 1/2 cups pecan halves",
    "1 unbaked 9-inch pie shell",
    "------------------------------------------------------------------------",
    "DIRECTIONS:",
    "Heat oven to 350 F. Stir the eggs, sugar, corn syrup, butter and vanilla",
    "together until well blended, then stir in the pecans. Pour into the pie",
    "shell. Bake 50 to 55 minutes, until a knife inserted halfway between the",
    "center and the edge comes out clean. Cool on a rack before slicing.",
    "",
    "CHOCOLATE PECAN PIE",
    "Melt 2 squares (2 oz) semi-sweet chocolate with the butter and let it cool a",
    "little, then mix and bake the pie as above. Serve with whipped cream.",
};

constexpr Page kPages[] = {
    {kPage1, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

constinit const browser::Recipe kPecanPie{6, "Pecan Pie", kPages};

}  // namespace zavelo::catalogue
