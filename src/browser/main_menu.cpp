#include "browser/main_menu.h"

#include <array>

#include "browser/browser.h"
#include "console/match_reply.h"

namespace zavelo::browser {

namespace {

constexpr std::array<std::string_view, 20> kRecipeReplies = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
};
constexpr std::array<std::string_view, 3> kQuitReplies = {"QUIT", "Quit", "quit"};
constexpr int kWhenUnrecognised = 1;

}  // namespace

void Browser::ShowMainMenu() {
  CheckBreak();
  console_.SetPrintSubject("");
  console_.ClearScreen();
  for (std::string_view line : kMainMenu) {
    CheckBreak();
    console_.WriteLine(line);
  }
  CheckBreak();
  console_.AskReply(kMenuPrompt, menuReply);
}

// The first text the reply matches decides; a reply that matches none is
// taken as recipe 1, without a word.
Selection Browser::DispatchSelection(std::string_view reply) {
  for (std::size_t i = 0; i < kRecipeReplies.size(); ++i) {
    CheckBreak();
    if (console::MatchReply(reply, kRecipeReplies[i])) return {static_cast<int>(i) + 1};
  }
  CheckBreak();
  for (std::string_view quit : kQuitReplies) {
    if (console::MatchReply(reply, quit)) return {Selection::kClosing};
  }
  return {kWhenUnrecognised};
}

}  // namespace zavelo::browser
