// The twenty recipes the browser shows, in menu order.
#pragma once

#include "browser/recipe.h"

namespace zavelo::catalogue {

const browser::RecipeCatalogue& Catalogue();

}  // namespace zavelo::catalogue
