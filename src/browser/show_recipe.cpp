#include "browser/browser.h"

namespace zavelo::browser {

// The recipe pages come with the catalogue; until then a selection leads
// straight back to the menu.
RecipeOutcome Browser::ShowRecipe(int) { return RecipeOutcome::BackToMenu; }

void Browser::ShowPage(const Page&) {}

}  // namespace zavelo::browser
