#include "browser/main_menu.h"

#include <array>
#include <string_view>
#include <utility>

#include "browser/browser.h"
#include "console/match_reply.h"

namespace zavelo::browser {

namespace {

constexpr std::string_view kRule = "------------------------------------------------------------------";
constexpr std::array<std::string_view, 4> kAbove = {
    "Special and delicious zavelos... make your selection from the menu",
    "below, then proceed to make up a mouth watering treat for you and",
    "your friends and family....",
    kRule,
};
constexpr std::array<std::string_view, 2> kBelow = {
    kRule,
    "What would you like to make today? Or, type QUIT to exit program.",
};
// Row 17; line entry adds "? " and the reply is typed from column 20.
constexpr std::string_view kMenuPrompt = "Your Selection > ";

// Where the right entry's number begins, counted from 0: column 36. A menu
// label holds at most 25 characters, so the left entry always ends before.
constexpr std::size_t kRightEntry = 35;

constexpr std::array<std::string_view, 3> kQuitReplies = {"QUIT", "Quit", "quit"};
constexpr int kWhenUnrecognised = 1;

// Built by appending to one string: GCC 12 at -O3 warns (-Wrestrict, a
// false alarm) about the inlined copy in `number + " .. " + label`.
std::string Entry(const Recipe& recipe) {
  std::string entry = recipe.number < 10 ? " " : "";
  entry += std::to_string(recipe.number);
  entry += " .. ";
  entry += recipe.menuLabel;
  return entry;
}

}  // namespace

std::vector<std::string> MenuRows(const RecipeCatalogue& catalogue) {
  std::vector<std::string> rows(kAbove.begin(), kAbove.end());
  for (int left = 1; left <= catalogue.count(); left += 2) {
    std::string row = Entry(catalogue.recipe(left));
    if (left + 1 <= catalogue.count()) {
      row.resize(kRightEntry, ' ');
      row += Entry(catalogue.recipe(left + 1));
    }
    rows.push_back(std::move(row));
  }
  rows.insert(rows.end(), kBelow.begin(), kBelow.end());
  return rows;
}

void Browser::ShowMainMenu() {
  Show({.lines = menuLines_, .prompt = kMenuPrompt, .asksField = true, .printSubject = ""}, menuReply);
}

// The first text the reply matches decides: the recipes' numbers in order,
// then the three spellings of quit. A reply that matches none is taken as
// recipe 1, without a word.
Selection Browser::DispatchSelection(std::string_view reply) {
  for (int number = 1; number <= catalogue_.count(); ++number) {
    CheckBreak();
    if (console::MatchReply(reply, std::to_string(number))) return {number};
  }
  CheckBreak();
  for (std::string_view quit : kQuitReplies) {
    if (console::MatchReply(reply, quit)) return {Selection::kClosing};
  }
  return {kWhenUnrecognised};
}

}  // namespace zavelo::browser
