/*
 * Gathers the recipe constants into one compile-time table of pointers and hands out a reference
 * to it.
 */
#include "catalogue/catalogue.h"

#include "catalogue/recipes.h"

namespace zavelo::catalogue {
namespace {

// Rows read left to right, two recipes each: kCarrotNutCake opens the eighth row, so it is entry
// 15, as its number says.
constexpr const browser::Recipe* kInMenuOrder[] = {
    &kCandyCaneCoffeeCake,     &kStrawberryPineappleMold,
    &kStrawberryShortcake,     &kPinwheels,
    &kFluffyWhiteFrosting,     &kPecanPie,
    &kMiracleWhipWreath,       &kCherryCheesePie,
    &kPineappleAlmondBars,     &kApplesauceRaisinCookies,
    &kBananaCornFlakeCookies,  &kWalnutSpiceKisses,
    &kWatergateSalad,          &kFluffyCaramelFrosting,
    &kCarrotNutCake,           &kPecanYeastRolls,
    &kPecanChocolateCookies,   &kCheesecakeCookies,
    &kApricotCheesecake,       &kCrownJewelCake,
};

constexpr browser::RecipeCatalogue kCatalogue{kInMenuOrder};

}  // namespace

// The catalogue has static storage, so a caller may keep the reference.
const browser::RecipeCatalogue& Catalogue() { return kCatalogue; }

}  // namespace zavelo::catalogue
