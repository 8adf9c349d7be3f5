// One screen the browser shows, as data: the menu, a recipe page, the closing
// screen. Browser::Show draws every one of them the same way: a cleared
// screen, its lines from row 1, then its prompt and the reply. The break
// check runs before the clear, before each line and before the reply (and,
// with the prompt on a row of its own, again between the prompt and the
// reply); where firstLineChecked is false, the first line follows the clear
// with no check between them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "browser/recipe.h"

namespace zavelo::browser {

struct View {
  std::span<const std::string_view> lines;
  std::string_view prompt = {};
  PromptForm form = PromptForm::SameLine;
  // The reply is the one field AskReply takes from the typed line (the
  // menu's), not the whole line.
  bool asksField = false;
  bool firstLineChecked = true;
  // What print jobs begun from here on are named after, set once the check
  // before the clear has run; none for a page, whose recipe ShowRecipe names.
  std::optional<std::string_view> printSubject = std::nullopt;
};

inline View PageView(const Page& page) {
  return {.lines = page.lines, .prompt = page.prompt.text, .form = page.prompt.form};
}

}  // namespace zavelo::browser
