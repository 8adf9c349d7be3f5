// The content model of the recipe browser: a fixed catalogue of recipes,
// each a list of screen pages, each page closed by a prompt.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zavelo::browser {

enum class PromptForm {
  SameLine,  // the reply is typed right after the prompt text
  NextLine,  // the prompt text fills a row; the reply is typed on the row below
};

enum class PromptKind {
  Continue,  // any reply shows the recipe's next page
  Finish,    // the last page: an empty reply goes back to the menu
};

struct PagePrompt {
  std::string_view text;
  PromptForm form;
  PromptKind kind;
};

// One screen page. lines[i] is shown on row i + 1 of a cleared screen.
struct Page {
  std::span<const std::string_view> lines;
  PagePrompt prompt;
};

struct Recipe {
  int number;                  // 1 to 20, also the menu selection
  std::string_view menuLabel;  // the name the main menu shows
  std::span<const Page> pages;

  // The title is the first line of the first page.
  std::string_view title() const { return pages.front().lines.front(); }
};

enum class RecipeOutcome { BackToMenu, ToClosing };

// The fixed, ordered table of recipes; recipe n is entry n - 1.
class RecipeCatalogue {
 public:
  constexpr explicit RecipeCatalogue(std::span<const Recipe* const> recipes)
      : recipes_(recipes) {}

  int count() const { return static_cast<int>(recipes_.size()); }
  const Recipe& recipe(int number) const { return *recipes_[number - 1]; }

 private:
  std::span<const Recipe* const> recipes_;
};

}  // namespace zavelo::browser
