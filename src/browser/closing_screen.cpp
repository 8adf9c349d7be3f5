#include <array>
#include <string_view>

#include "browser/browser.h"
#include "browser/credits.h"

namespace zavelo::browser {

namespace {

constexpr std::array<std::string_view, 9> kClosingScreen = {
    "Thank you for using this delicious program. I hope that you enjoy the",
    "goodies shown here and will use the program often. You might want to pass it",
    "on to your friends.",
    "",
    kCredits[0],
    kCredits[1],
    kCredits[2],
    "",
    "Please press ENTER and I'll return control of your computer to you.",
};

}  // namespace

// The first line follows the clear with no break check between them.
void Browser::ShowClosingScreen() {
  CheckBreak();
  console_.SetPrintSubject("");
  console_.ClearScreen();
  console_.WriteLine(kClosingScreen[0]);
  for (std::size_t i = 1; i < kClosingScreen.size(); ++i) {
    CheckBreak();
    console_.WriteLine(kClosingScreen[i]);
  }
  CheckBreak();
  console_.ReadLine("", pageReply);
}

}  // namespace zavelo::browser
