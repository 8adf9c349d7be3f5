/*
 * Runs the program's own code inside this process on a scripted platform and gathers what it
 * should show: screen, cursor, beeps and print jobs. RunTwin turns each burst into program keys
 * through one table, queues them all, and then lets the program run until it returns or asks for a
 * key beyond the script. Both outcomes are read from the platform in the same way afterwards.
 */
#include "twin.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "browser/program.h"
#include "catalogue/catalogue.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::explore {

namespace {

using platform::Key;
using platform::KeyCode;
using platform::ScriptedPlatform;

constexpr Key K(KeyCode code, std::uint8_t value = 0) { return Key{code, value}; }
constexpr Key Control(std::uint8_t byte) { return platform::ControlKey(byte); }

// The program's key for each named key that is one.
const std::map<std::string_view, Key>& ProgramKeys() {
  // Built at the first call and then shared. The names are views of string literals, so they stay
  // valid as long as the map.
  static const std::map<std::string_view, Key> keys = {
      {"Enter", K(KeyCode::Enter)},        {"BS", K(KeyCode::Backspace)},
      {"Del", K(KeyCode::Delete)},         {"Esc", K(KeyCode::Esc)},
      {"C-End", K(KeyCode::CtrlEnd)},      {"Left", K(KeyCode::Left)},
      {"Right", K(KeyCode::Right)},        {"Up", K(KeyCode::Up)},
      {"Down", K(KeyCode::Down)},          {"Home", K(KeyCode::Home)},
      {"End", K(KeyCode::End)},            {"C-Left", K(KeyCode::CtrlLeft)},
      {"C-Right", K(KeyCode::CtrlRight)},  {"Tab", K(KeyCode::Tab)},
      {"Ins", K(KeyCode::Insert)},         {"PgUp", K(KeyCode::PageUp)},
      {"PgDn", K(KeyCode::PageDown)},      {"F1", K(KeyCode::Function, 1)},
      {"F2", K(KeyCode::Function, 2)},     {"F4", K(KeyCode::Function, 4)},
      {"F5", K(KeyCode::Function, 5)},     {"F9", K(KeyCode::Function, 9)},
      {"F12", K(KeyCode::Function, 12)},   {"M-a", K(KeyCode::Alt, 'a')},
      {"M-q", K(KeyCode::Alt, 'q')},       {"M-7", K(KeyCode::Alt, '7')},
      {"C-a", Control(0x01)},              {"C-e", Control(0x05)},
      {"C-g", Control(0x07)},              {"C-k", Control(0x0b)},
      {"C-q", Control(0x11)},              {"C-u", Control(0x15)},
      {"C-w", Control(0x17)},              {"C-]", Control(0x1d)},
      {"C-s", K(KeyCode::Pause)},          {"C-p", K(KeyCode::PrintEcho)},
      {"C-\\", K(KeyCode::Break)},        {"C-c", Control(platform::kCtrlC)},
  };
  return keys;
}

// A key the twin were not given would make it the twin of another run:
// every named key that is a key has its program's key.
bool EveryKeyKnown() {
  // Stops the process at once with the missing name, rather than leaving a sequence that happens
  // to use the key to fail in the lookup.
  for (const NamedKey& named : NamedKeys()) {
    if (named.kind == KeyKind::Key && !ProgramKeys().contains(named.name)) {
      std::fprintf(stderr, "explore: the twin has no key for <%s>\n", std::string(named.name).c_str());
      std::abort();
    }
  }
  return true;
}

std::vector<Key> KeysOf(const Burst& burst) {
  // The static makes the check run once, at the first burst, before the lookup with at(), which
  // throws on a missing name.
  static const bool known = EveryKeyKnown();
  std::vector<Key> keys;
  for (const KeyItem& item : burst) {
    if (item.named == nullptr) {
      // An item with no named key is a plain character; a named one whose kind is not Key adds
      // nothing to the burst.
      keys.push_back(platform::CharKey(item.c));
    } else if (known && item.named->kind == KeyKind::Key) {
      keys.push_back(ProgramKeys().at(item.named->name));
    }
  }
  return keys;
}

}  // namespace

// Paused: the twin waits for the key that ends a pause, its drawing held.
TwinState RunTwin(const std::vector<Burst>& bursts) {
  ScriptedPlatform platform;
  // The whole script has to be queued before RunProgram, which does not return control between
  // bursts. Each burst stays one Press.
  for (const Burst& burst : bursts) platform.Press(KeysOf(burst));
  TwinState state;
  try {
    state.status = browser::RunProgram(platform, catalogue::Catalogue());
    state.ended = true;
  } catch (const platform::ScriptExhausted&) {
    // Running out of keys is a normal outcome: the program was still going when the script ended,
    // so status is not set from a return value.
    state.ended = false;
  }
  platform::ScreenShot shot = platform.Shot();
  // Held drawing counts as a pause only while the program still runs.
  state.paused = !state.ended && platform.drawingHeld();
  state.rows = shot.rows;
  state.cursorRow = shot.cursorRow;
  state.cursorColumn = shot.cursorColumn;
  state.cursorVisible = shot.cursorVisible;
  state.beeps = platform.beeps();
  for (const platform::PrintJob& job : platform.printJobs()) {
    // A job still open is not added to printed; it marks echoing instead, and only if the program
    // has not ended.
    if (!job.ended) {
      state.echoing = !state.ended;
      continue;
    }
    // A job with subject "x" is recorded as "zavelo: x", one without a subject as plain "zavelo".
    state.printed.push_back({job.text, job.subject.empty() ? "zavelo" : "zavelo: " + job.subject});
  }
  return state;
}

}  // namespace zavelo::explore
