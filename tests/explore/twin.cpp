#include "twin.h"

#include "browser/program.h"
#include "catalogue/catalogue.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::explore {

namespace {

using platform::Key;
using platform::KeyCode;
using platform::ScriptedPlatform;

struct Run {
  TwinState state;
  std::string printerBytes;
  int beeps = 0;
};

Run RunOnce(const std::vector<std::vector<Key>>& bursts) {
  ScriptedPlatform platform;
  for (const std::vector<Key>& burst : bursts) platform.Press(burst);
  Run run;
  try {
    run.state.status = browser::RunProgram(platform, catalogue::Catalogue());
    run.state.ended = true;
  } catch (const platform::ScriptExhausted&) {
    run.state.ended = false;
  }
  platform::ScreenShot shot = platform.Shot();
  run.state.rows = shot.rows;
  run.state.cursorRow = shot.cursorRow;
  run.state.cursorColumn = shot.cursorColumn;
  run.state.cursorVisible = shot.cursorVisible;
  for (const platform::PrintJob& job : platform.printJobs()) {
    if (!job.ended) continue;
    run.state.printed.push_back({job.text, job.subject.empty() ? "zavelo" : "zavelo: " + job.subject});
  }
  run.printerBytes = platform.printerBytes();
  run.beeps = platform.beeps();
  return run;
}

bool SameRun(const Run& a, const Run& b) {
  return !a.state.ended && !b.state.ended && a.state.rows == b.state.rows &&
         a.state.cursorRow == b.state.cursorRow && a.state.cursorColumn == b.state.cursorColumn &&
         a.printerBytes == b.printerBytes && a.beeps == b.beeps;
}

}  // namespace

// Paused is what the twin does with one more key: at a prompt "x" and Esc
// leave different lines behind, at the wait after a stop either ends the
// program; only a pause swallows both alike.
TwinState RunTwin(const std::vector<std::vector<Key>>& bursts) {
  Run run = RunOnce(bursts);
  if (run.state.ended) return run.state;
  std::vector<std::vector<Key>> withX = bursts;
  withX.push_back({platform::CharKey('x')});
  std::vector<std::vector<Key>> withEsc = bursts;
  withEsc.push_back({Key{KeyCode::Esc}});
  run.state.paused = SameRun(RunOnce(withX), RunOnce(withEsc));
  return run.state;
}

}  // namespace zavelo::explore
