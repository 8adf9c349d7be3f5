// The browser: the main menu, the recipes it leads to, and the closing screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "browser/lifecycle.h"
#include "browser/recipe.h"
#include "browser/view.h"
#include "console/console.h"
#include "platform/platform.h"

namespace zavelo::browser {

// What a menu reply selects: a recipe number, or the closing screen.
struct Selection {
  static constexpr int kClosing = 0;
  int recipe;

  bool closing() const { return recipe == kClosing; }
};

class Browser {
 public:
  Browser(platform::Platform& platform, const RecipeCatalogue& catalogue);

  // Starts the program and runs it to its end.
  [[noreturn]] void Run();

  Selection DispatchSelection(std::string_view reply);

 private:
  [[noreturn]] void RunBrowser();
  void ShowMainMenu();
  void ShowClosingScreen();
  RecipeOutcome ShowRecipe(int number);
  // Every screen is drawn here, its reply read into reply.
  void Show(const View& view, std::string& reply);
  void CheckBreak() { lifecycle_.CheckBreak(); }

  const RecipeCatalogue& catalogue_;
  // The menu's rows, built once from the catalogue, and the lines shown.
  std::vector<std::string> menuRows_;
  std::vector<std::string_view> menuLines_;
  Lifecycle lifecycle_;
  console::Console console_;
  // The field taken from the last accepted menu line.
  std::string menuReply;
  // The whole last line read at a page prompt or the closing prompt.
  std::string pageReply;
};

}  // namespace zavelo::browser
