// Recipe 4: rolled vanilla and chocolate slice-and-bake cookies; the
// directions run on to a second page.
#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

using browser::Page;
using browser::PromptForm;
using browser::PromptKind;

// Row 5 begins with two blanks because it continues the butter entry of row 4, while its
// right-hand half is an ingredient of its own. The 12-inch side sets the yield: rolled up from a
// long side, the dough makes a 12-inch log, and 1/4-inch slices give 48, the 4 dozen stated on
// page 2.
constexpr std::string_view kPage1[] = {
    "PINWHEELS!",
    "Ingredients",
    "------------------------------------------------------------------------",
    "1/2 cup butter or margarine,           1 1/2 cups all-purpose flour",
    "  softened                             1/2 teaspoon baking powder",
    "1/2 cup sugar, 1/4 teaspoon salt       3 tablespoons milk",
    "1 egg yolk and 1 teaspoon vanilla      1 oz unsweetened chocolate, melted",
    "1/4 cup colored sugar, if desired",
    "------------------------------------------------------------------------",
    "DIRECTIONS",
    "Beat the butter, sugar and salt until fluffy, then beat in the egg yolk and",
    "vanilla. Stir the flour and baking powder together and add them to the",
    "butter mixture alternately with the milk, mixing well after each addition.",
    "Divide the dough in half. Blend the cooled melted chocolate into one half and",
    "leave the other half plain. Wrap each half and chill about 1 hour, until firm",
    "enough to roll. Roll the plain dough between two sheets of waxed paper into a",
    "12x9-inch rectangle, and roll the chocolate dough to match.",
};

// Starts from the two rolled sheets that end page 1, whose ingredient list also holds the amount
// of colored sugar used here. Show clears the screen before drawing, so none of page 1's 17 rows
// remain below these 14.
constexpr std::string_view kPage2[] = {
    "PINWHEELS (continued)",
    "Slide both sheets of dough onto a tray and chill them 15 minutes, so they",
    "peel cleanly. Remove the top paper from each. Turn the chocolate dough over",
    "onto the plain dough, press the layers together lightly and peel off the",
    "paper. Trim the edges straight. Starting at a long side, roll the layers up",
    "tightly like a jelly roll, lifting the bottom paper to help the roll along.",
    "For a party tray, roll the log in the colored sugar. Wrap it in waxed paper,",
    "then chill at least 4 hours or overnight, or freeze it up to a month.",
    "When ready to bake, heat oven to 375 F. Cut the log into slices 1/4 inch",
    "thick with a thin, sharp knife, turning the log a little after each cut so",
    "the slices stay round. Place the slices 1 inch apart on ungreased baking",
    "sheets. Bake 8 to 10 minutes, just until the edges begin to brown. Remove at",
    "once to racks to cool. Makes about 4 dozen cookies. Store them in a tightly",
    "covered tin, where they stay crisp for about a week.",
};

// Page 1 prompts on row 18 and reads on row 19; page 2 uses rows 15 and 16. If the two kinds were
// swapped, an empty reply on page 1 would leave for the menu, and page 2 would run on to recipe 5
// whatever was typed.
constexpr Page kPages[] = {
    {kPage1, {"When ready to continue with instructions, press ENTER",
              PromptForm::NextLine, PromptKind::Continue}},
    {kPage2, {"When finished, press ENTER to return to Main Menu",
              PromptForm::NextLine, PromptKind::Finish}},
};

}  // namespace

// Print jobs take the title from page 1, "PINWHEELS!" with its exclamation mark, not this label.
constinit const browser::Recipe kPinwheels{4, "Pinwheels", kPages};

}  // namespace zavelo::catalogue
