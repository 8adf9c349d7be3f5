// Runs the whole program on a scripted platform.
#pragma once

#include <gtest/gtest.h>

#include "browser/program.h"
#include "catalogue/catalogue.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::testing {

using platform::Key;
using platform::KeyCode;
using platform::ScriptedOptions;
using platform::ScriptedPlatform;

inline constexpr Key kEnter{KeyCode::Enter};
inline constexpr Key kBreak{KeyCode::Break};
inline constexpr Key kPause{KeyCode::Pause};
inline constexpr Key kPrintEcho{KeyCode::PrintEcho};
inline constexpr Key kCtrlC = platform::ControlKey(platform::kCtrlC);

// The exit status, or -1 (and a failure) when the program wanted more keys
// than the script gave it.
inline int RunScript(ScriptedPlatform& platform) {
  try {
    return browser::RunProgram(platform, catalogue::Catalogue());
  } catch (const platform::ScriptExhausted&) {
    ADD_FAILURE() << "the program waited for a key after the script had ended; screen:\n"
                  << [&] {
                       std::string rows;
                       for (const std::string& row : platform.Shot().rows) rows += row + "\n";
                       return rows;
                     }();
    return -1;
  }
}

}  // namespace zavelo::testing
