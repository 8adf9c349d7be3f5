/*
 * Decides, as a pure function of state and event, what a terminal transition does; nothing here
 * touches the terminal or shared state. Next picks a helper by state, and the helper picks the
 * step by event. The caller stores the step's during state, runs the action, then stores next, or
 * another state if the action fails.
 */
#include "platform/linux/terminal_life.h"

namespace zavelo::platform {

namespace {

constexpr LifeStep Keep(Life state) { return {state, LifeAction::None, state}; }
// The new state already shows while the action runs: on Take, Ours is stored before raw mode is
// set, so an ending signal in between still restores.
constexpr LifeStep To(Life next, LifeAction action) { return {next, action, next}; }
// Via(Stopping, Stopped, RestoreStop) becomes {Stopped, RestoreStop, Stopping}: arguments run in
// time order, the fields do not.
constexpr LifeStep Via(Life during, Life next, LifeAction action) { return {next, action, during}; }

LifeStep FromStarting(LifeEvent event) {
  switch (event) {
    case LifeEvent::Take: return To(Life::Ours, LifeAction::Take);
    case LifeEvent::Stop: return {Life::Starting, LifeAction::Stop, Life::Starting};
    case LifeEvent::End: return To(Life::Ended, LifeAction::None);
    case LifeEvent::Lost: return To(Life::Lost, LifeAction::None);
    default: return Keep(Life::Starting);
  }
}

LifeStep FromOurs(LifeEvent event) {
  switch (event) {
    case LifeEvent::SuspendKey: return Via(Life::Stopping, Life::Stopped, LifeAction::RestoreStopJob);
    case LifeEvent::Stop: return Via(Life::Stopping, Life::Stopped, LifeAction::RestoreStop);
    // No restore came before this, so the saved modes still hold; reading them again could save
    // the program's own raw modes.
    case LifeEvent::ContinueForeground: return To(Life::Ours, LifeAction::Take);
    case LifeEvent::ContinueBackground:
    case LifeEvent::ReadRefused: return To(Life::Background, LifeAction::StopJob);
    // No other state answers Draw, which SendLocked requires before it writes.
    case LifeEvent::Frame: return {Life::Ours, LifeAction::Draw, Life::Ours};
    case LifeEvent::Resize: return {Life::Ours, LifeAction::Resize, Life::Ours};
    case LifeEvent::End: return Via(Life::Ending, Life::Ended, LifeAction::Restore);
    case LifeEvent::Lost: return To(Life::Lost, LifeAction::Drop);
    default: return Keep(Life::Ours);
  }
}

// Stopped and Background: the terminal is another job's.
LifeStep FromGivenBack(Life state, LifeEvent event) {
  switch (event) {
    case LifeEvent::Stop: return {state, LifeAction::Stop, state};
    case LifeEvent::ContinueForeground:
      return To(Life::Ours, state == Life::Stopped ? LifeAction::TakeAfresh : LifeAction::Take);
    case LifeEvent::ContinueBackground: return {state, LifeAction::StopJob, state};
    case LifeEvent::End: return To(Life::Ended, LifeAction::None);
    case LifeEvent::Lost: return To(Life::Lost, LifeAction::None);
    default: return Keep(state);
  }
}

}  // namespace

LifeStep Next(Life state, LifeEvent event) {
  switch (state) {
    case Life::Starting: return FromStarting(event);
    case Life::Ours: return FromOurs(event);
    case Life::Stopped:
    case Life::Background: return FromGivenBack(state, event);
    case Life::Lost:
      if (event == LifeEvent::Stop) return {Life::Lost, LifeAction::Stop, Life::Lost};
      if (event == LifeEvent::End) return To(Life::Ended, LifeAction::None);
      return Keep(Life::Lost);
    case Life::Stopping:  // only ever seen inside Handle, which holds the lock
    case Life::Ending:
    // Ended absorbs even Take, so raw mode cannot return after the final restore.
    case Life::Ended: return Keep(state);
  }
  return Keep(state);
}

}  // namespace zavelo::platform
