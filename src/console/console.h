// The console the browser draws and reads with: screen output and the two
// kinds of line entry, the menu's prompted reply and the pages' raw line.
#pragma once

#include <string>
#include <string_view>

#include "console/hooks.h"
#include "console/screen.h"
#include "platform/platform.h"

namespace zavelo::console {

class Console {
 public:
  Console(platform::Platform& platform, ConsoleHooks& hooks);

  void ClearScreen() { screen_.ClearScreen(); }
  void WriteLine(std::string_view text) { screen_.WriteLine(text); }

  // Writes the prompt and "? ", and takes one field from the typed line into
  // reply; a line it cannot take is refused with "Redo from start" and asked
  // again. reply changes only when a line is taken.
  void AskReply(std::string_view prompt, std::string& reply);
  // Writes the prompt and takes the whole typed line into reply.
  void ReadLine(std::string_view prompt, std::string& reply);

  Screen& screen() { return screen_; }

 private:
  std::string EditLine();
  platform::Key NextKey();

  platform::Platform& platform_;
  ConsoleHooks& hooks_;
  Screen screen_;
};

}  // namespace zavelo::console
