/*
 * Turns the ProcessEnd that ends a run into a returned status, after unwinding has destroyed the
 * browser.
 */
#include "browser/program.h"

#include "browser/browser.h"

namespace zavelo::browser {

int RunProgram(platform::Platform& platform, const RecipeCatalogue& catalogue) {
  try {
    Browser browser(platform, catalogue);
    browser.Run();
  } catch (const platform::ProcessEnd& end) {
    return end.status;
  }
}

}  // namespace zavelo::browser
