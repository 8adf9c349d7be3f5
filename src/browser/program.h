#pragma once

#include "browser/recipe.h"
#include "platform/platform.h"

namespace zavelo::browser {

// Runs the browser on the platform from start to end; returns the exit status.
// The one place ProcessEnd is caught (platform/platform.h).
int RunProgram(platform::Platform& platform, const RecipeCatalogue& catalogue);

}  // namespace zavelo::browser
