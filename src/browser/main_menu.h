// The main menu: 16 rows of fixed text around the recipes' rows, which are
// built from the catalogue, two recipes to a row.
#pragma once

#include <string>
#include <vector>

#include "browser/recipe.h"

namespace zavelo::browser {

// Recipe 2k - 1 on the left and 2k on the right of row 4 + k. Each entry is
// the number right-aligned in two columns, " .. " and the menu label: the
// left label from column 7, the right number in columns 36 and 37 and its
// label from column 42. No row ends in a blank.
std::vector<std::string> MenuRows(const RecipeCatalogue& catalogue);

}  // namespace zavelo::browser
