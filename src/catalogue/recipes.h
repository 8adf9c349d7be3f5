// One constant per recipe; each is defined in its own file, which reads like
// the recipe's screens.
#pragma once

#include "browser/recipe.h"

namespace zavelo::catalogue {

// extern is needed because a const at namespace scope is otherwise local to its file. A recipe
// file that includes this header before its definition gives the constant external linkage, which
// lets catalogue.cpp take its address.
extern const browser::Recipe kCandyCaneCoffeeCake;       // 1
extern const browser::Recipe kStrawberryPineappleMold;   // 2
extern const browser::Recipe kStrawberryShortcake;       // 3
extern const browser::Recipe kPinwheels;                 // 4
extern const browser::Recipe kFluffyWhiteFrosting;       // 5
extern const browser::Recipe kPecanPie;                  // 6
extern const browser::Recipe kMiracleWhipWreath;         // 7
extern const browser::Recipe kCherryCheesePie;           // 8
extern const browser::Recipe kPineappleAlmondBars;       // 9
extern const browser::Recipe kApplesauceRaisinCookies;   // 10
extern const browser::Recipe kBananaCornFlakeCookies;    // 11
extern const browser::Recipe kWalnutSpiceKisses;         // 12
extern const browser::Recipe kWatergateSalad;            // 13
extern const browser::Recipe kFluffyCaramelFrosting;     // 14
extern const browser::Recipe kCarrotNutCake;             // 15
extern const browser::Recipe kPecanYeastRolls;           // 16
extern const browser::Recipe kPecanChocolateCookies;     // 17
extern const browser::Recipe kCheesecakeCookies;         // 18
extern const browser::Recipe kApricotCheesecake;         // 19
// A new recipe needs a line here, its definition and an entry in kInMenuOrder. The numbers beside
// the names are comments the compiler does not check; the one a recipe carries is in its
// definition.
extern const browser::Recipe kCrownJewelCake;            // 20

}  // namespace zavelo::catalogue
