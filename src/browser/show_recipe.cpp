#include "browser/browser.h"
#include "console/match_reply.h"

namespace zavelo::browser {

// The recipe's pages in order. At its last page an empty reply goes back to
// the menu; any other goes on to the next recipe, and after the last recipe
// to the closing screen. A print job is named after the recipe shown.
RecipeOutcome Browser::ShowRecipe(int number) {
  for (int n = number;; ++n) {
    console_.SetPrintSubject(catalogue_.recipe(n).title());
    for (const Page& page : catalogue_.recipe(n).pages) {
      Show(PageView(page), pageReply);
      if (page.prompt.kind == PromptKind::Continue) continue;
      CheckBreak();
      if (console::MatchReply(pageReply, "")) return RecipeOutcome::BackToMenu;
    }
    if (n == catalogue_.count()) return RecipeOutcome::ToClosing;
  }
}

}  // namespace zavelo::browser
