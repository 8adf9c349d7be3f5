// Recipe 16: caramel pecan rolls. The first page lists the dough, filling,
// topping and icing; the directions fill the next two pages, and the second
// page starts with its heading instead of a title.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// Butter is listed three times, 1/4 cup for the dough, 1/4 for the filling and 1/2 for the
// topping, and the directions tell them apart by wording: softened, softened filling and melted.
// Keep those words in step when an amount moves. The indented flour line finishes the entry above
// it, which stops short of the right-hand column at 37.
constexpr std::string_view kPage1[] = {
    "PECAN YEAST ROLLS",
    "Ingredients:",
    "-----------------------------------------------------------------------",
    "1 package active dry yeast          1/4 cup sugar",
    "1 cup warm milk (105 to 115 F)      1/4 cup butter, softened",
    "3 1/2 to 4 cups all-purpose         1 egg and 1 teaspoon salt",
    "      flour",
    "---------------",
    "FILLING:",
    "1/4 cup butter, softened            1 1/2 teaspoons ground cinnamon",
    "1/2 cup packed brown sugar          1/2 cup chopped pecans",
    "---------------",
    "TOPPING",
    "1/2 cup butter, melted              2 tablespoons light corn syrup",
    "3/4 cup packed brown sugar          1 cup pecan halves",
    "---------------",
    "ICING",
    "1 cup powdered sugar                1 to 2 tablespoons milk",
    "-----------------------------------------------------------------------",
};

// The first 1 1/2 cups of flour leave 2 to 2 1/2 of the 3 1/2 to 4 cups for the stirring and
// kneading. The topping is made on this page because the slices are laid on it on the next.
constexpr std::string_view kPage2[] = {
    "DIRECTIONS:",
    "Sprinkle the yeast over the warm milk in a large bowl and let it stand",
    "5 minutes, until foamy; milk that is too hot will kill the yeast. Add the",
    "sugar, softened butter, egg, salt and 1 1/2 cups of the flour and beat with",
    "an electric mixer on medium speed for 2 minutes. Stir in enough of the",
    "remaining flour, a little at a time, to make a soft dough that pulls away",
    "from the bowl. Turn it out onto a lightly floured board and knead 5 to",
    "8 minutes, until smooth and elastic, adding only as much flour as you need to",
    "keep it from sticking. Place the dough in a greased bowl and turn it once to",
    "grease the top. Cover with a towel and let rise in a warm place until double,",
    "about 1 hour; two fingers pressed into the dough should leave dents. Punch",
    "the dough down, cover it and let it rest 10 minutes while you fix the pan.",
    "",
    "For the topping, pour the melted butter into a 13x9-inch baking pan. Stir in",
    "the brown sugar and corn syrup and spread the mixture evenly over the bottom",
    "of the pan. Scatter the pecan halves over it, rounded sides down, so that",
    "each roll will get a few. Set the pan aside while you shape the rolls.",
};

// The sizes fit together: rolled from a long side, the dough makes a 15-inch log, and 15 slices of
// it are 1 inch each, the number of rolls given at the end. Turning the pan out brings the topping
// up, which is why the pecans went in rounded sides down.
constexpr std::string_view kPage3[] = {
    "PECAN YEAST ROLLS (continued)",
    "On a floured board, roll the dough into a 15x10-inch rectangle. Spread it",
    "with the softened filling butter, then sprinkle evenly with the mixed brown",
    "sugar, cinnamon and chopped pecans. Roll up tightly from a long side, pinch",
    "the seam and cut into 15 slices. Lay them cut side down on the topping,",
    "cover and let rise until double, 30 to 45 minutes; heat the oven to 375 F",
    "meanwhile. Bake 25 to 30 minutes, until golden; turn out at once onto a tray.",
    "",
    "For the icing, stir the powdered sugar with just enough milk to make it",
    "smooth and thin enough to drizzle. Let the rolls cool 10 minutes, drizzle the",
    "icing in thin lines over them and serve warm. Makes 15 rolls.",
    "",
};

// The first prompt names what follows, because that page holds no directions of its own. Both
// earlier pages are Continue; Finish belongs to the third alone.
constexpr Page kPages[] = {
    {kPage1, {"DIRECTIONS FOLLOW - Press ENTER to continue",
              PromptForm::NextLine, PromptKind::Continue}},
    {kPage2, {"Press ENTER to continue",
              PromptForm::NextLine, PromptKind::Continue}},
    {kPage3, {"When finished, press ENTER to return to Main Menu.",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// This title is separate from the headings inside the pages, so a new name has to be changed in
// each.
constinit const browser::Recipe kPecanYeastRolls{
    16, "Pecan Yeast Rolls", kPages};

}  // namespace zavelo::catalogue
