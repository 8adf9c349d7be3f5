#include <array>
#include <string_view>

#include "browser/browser.h"
#include "browser/credits.h"
#include "browser/view.h"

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

// The first line follows the clear with no break check between them; the
// reply is typed at the start of row 10.
constexpr View kClosingView{.lines = kClosingScreen, .firstLineChecked = false, .printSubject = ""};

}  // namespace

void Browser::ShowClosingScreen() { Show(kClosingView, pageReply); }

}  // namespace zavelo::browser
