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
      ShowPage(page);
      if (page.prompt.kind == PromptKind::Continue) continue;
      CheckBreak();
      if (console::MatchReply(pageReply, "")) return RecipeOutcome::BackToMenu;
    }
    if (n == catalogue_.count()) return RecipeOutcome::ToClosing;
  }
}

// A page on a cleared screen, line i on row i, then its prompt: on a row of
// its own with the reply typed below it, or with the reply right after it.
void Browser::ShowPage(const Page& page) {
  CheckBreak();
  console_.ClearScreen();
  for (std::string_view line : page.lines) {
    CheckBreak();
    console_.WriteLine(line);
  }
  CheckBreak();
  if (page.prompt.form == PromptForm::NextLine) {
    console_.WriteLine(page.prompt.text);
    CheckBreak();
    console_.ReadLine("", pageReply);
  } else {
    console_.ReadLine(page.prompt.text, pageReply);
  }
}

}  // namespace zavelo::browser
