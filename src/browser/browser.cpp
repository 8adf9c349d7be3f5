#include "browser/browser.h"

#include "browser/main_menu.h"

namespace zavelo::browser {

Browser::Browser(platform::Platform& platform, const RecipeCatalogue& catalogue)
    : catalogue_(catalogue),
      menuRows_(MenuRows(catalogue)),
      menuLines_(menuRows_.begin(), menuRows_.end()),
      lifecycle_(platform, console_),
      console_(platform, lifecycle_) {}

void Browser::Run() {
  lifecycle_.Start();
  RunBrowser();
}

// Menu, recipe, menu again, until the closing screen; whatever its reply,
// the program then ends.
void Browser::RunBrowser() {
  for (;;) {
    ShowMainMenu();
    Selection selection = DispatchSelection(menuReply);
    if (selection.closing() || ShowRecipe(selection.recipe) == RecipeOutcome::ToClosing) {
      break;
    }
  }
  ShowClosingScreen();
  CheckBreak();
  lifecycle_.EndProgram(false);
}

}  // namespace zavelo::browser
