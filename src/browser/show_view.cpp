/*
 * Draws one screen from its View and leaves what the user types in the caller's string, with break
 * checks between the steps.
 */
#include "browser/browser.h"

namespace zavelo::browser {

void Browser::Show(const View& view, std::string& reply) {
  CheckBreak();
  if (view.printSubject) console_.SetPrintSubject(*view.printSubject);
  console_.ClearScreen();
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    if (i > 0 || view.firstLineChecked) CheckBreak();
    console_.WriteLine(view.lines[i]);
  }
  CheckBreak();
  // NextLine is tested first, so asksField has no effect on such a view.
  if (view.form == PromptForm::NextLine) {
    console_.WriteLine(view.prompt);
    CheckBreak();
    console_.ReadLine("", reply);
  } else if (view.asksField) {
    console_.AskReply(view.prompt, reply);
  } else {
    console_.ReadLine(view.prompt, reply);
  }
}

}  // namespace zavelo::browser
