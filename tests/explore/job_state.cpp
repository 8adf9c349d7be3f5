#include "job_state.h"

namespace zavelo::explore {

namespace {

bool Anywhere(EventKind kind) {
  return kind == EventKind::Size || kind == EventKind::Winch || kind == EventKind::Wait;
}

// The suspend key ends its burst: what would follow it goes to a stopped
// job. So does Esc: with a key after it, it is another key (Esc then x is
// Alt+x), and the twin would be given two.
bool LastIfAny(const Burst& burst) {
  for (std::size_t i = 0; i + 1 < burst.size(); ++i) {
    if (burst[i].suspends() || (burst[i].named != nullptr && burst[i].named->name == "Esc")) return false;
  }
  return true;
}

// While the scheduler is stopped or the output stalled: one burst, the
// events that need no answer, an ending signal, and the continue.
bool AllowedWhileHolding(const JobState& state, const Event& event) {
  switch (event.kind) {
    case EventKind::Keys: return !state.held && !Suspends(event.burst) && LastIfAny(event.burst);
    case EventKind::SchedulerContinue: return state.schedulerStopped;
    case EventKind::Release: return state.stalled;
    case EventKind::Terminate: return true;
    default: return Anywhere(event.kind);
  }
}

}  // namespace

bool Allowed(Seating seating, const JobState& state, const Event& event) {
  bool shell = seating == Seating::Shell;
  Where where = state.where;
  if (where == Where::Ended) return false;
  if (event.kind == EventKind::HangUp) return true;
  if (where == Where::Foreground && (state.schedulerStopped || state.stalled)) {
    return AllowedWhileHolding(state, event);
  }
  if (state.pendingSignal != 0) return event.kind == EventKind::Fg || Anywhere(event.kind);
  bool foreground = where == Where::Foreground;
  switch (event.kind) {
    // Typed while the program is stopped on a pty of its own, keys wait in
    // the terminal for it.
    case EventKind::Keys:
      return (foreground || (!shell && where == Where::Stopped && !Suspends(event.burst))) && LastIfAny(event.burst);
    case EventKind::Fg: return shell && (where == Where::Stopped || where == Where::Background);
    case EventKind::Bg:
    case EventKind::BgLine: return shell && where == Where::Stopped;
    case EventKind::ShellLine: return shell && (where == Where::Stopped || where == Where::Background);
    case EventKind::Tstp:
      return shell ? where != Where::Stopped : foreground;
    case EventKind::Ttin:
    case EventKind::Ttou:
    case EventKind::Stop:
      return shell ? where != Where::Stopped : event.kind == EventKind::Stop && foreground;
    case EventKind::Cont: return true;
    case EventKind::Interrupt: return foreground;
    case EventKind::Terminate: return foreground || (shell && where == Where::Stopped);
    case EventKind::SchedulerStop: return foreground;
    // Where the report can be read: not under the size notice.
    case EventKind::SchedulerKill:
    case EventKind::SchedulerReject: return foreground && !state.small();
    case EventKind::SchedulerContinue: return false;
    case EventKind::Stall: return !shell && foreground;
    case EventKind::Release: return false;
    case EventKind::HangUp: return true;
    case EventKind::Winch:
    case EventKind::Size:
    case EventKind::Wait: return true;
  }
  return false;
}

void Apply(Seating seating, JobState& state, const Event& event) {
  bool shell = seating == Seating::Shell;
  switch (event.kind) {
    case EventKind::Keys:
      if (state.schedulerStopped || state.stalled) state.held = true;
      if (shell && Suspends(event.burst)) {
        state.where = Where::Stopped;
        state.cleanStop = true;
      }
      break;
    case EventKind::Fg:
      state.where = state.pendingSignal != 0 ? Where::Ended : Where::Foreground;
      break;
    case EventKind::Bg:
    case EventKind::BgLine: state.where = Where::Background; break;
    case EventKind::Tstp:
    case EventKind::Ttin:
    case EventKind::Ttou:
      // Stopped in the background, the program has no terminal to give
      // back: it is as the last stop left it.
      if (shell) {
        state.cleanStop = state.where == Where::Foreground || state.cleanStop;
        state.where = Where::Stopped;
      }
      break;
    case EventKind::Stop:
      state.where = Where::Stopped;
      state.cleanStop = false;
      break;
    case EventKind::Cont:
      if (state.where == Where::Stopped) state.where = shell ? Where::Background : Where::Foreground;
      break;
    case EventKind::Terminate:
      if (state.where == Where::Stopped) {
        state.pendingSignal = event.a;
      } else {
        state.where = Where::Ended;
      }
      break;
    case EventKind::SchedulerStop: state.schedulerStopped = true; break;
    // The driver ends the open job at once: the fault is reported, and the
    // program ends.
    case EventKind::SchedulerKill:
    case EventKind::SchedulerReject: state.where = Where::Ended; break;
    case EventKind::SchedulerContinue:
      state.schedulerStopped = false;
      state.held = state.stalled && state.held;
      break;
    case EventKind::Stall: state.stalled = true; break;
    case EventKind::Release:
      state.stalled = false;
      state.held = state.schedulerStopped && state.held;
      break;
    case EventKind::Size:
      state.columns = event.a;
      state.rows = event.b;
      break;
    case EventKind::HangUp: state.where = Where::Ended; break;
    case EventKind::Interrupt:
    case EventKind::ShellLine:
    case EventKind::Winch:
    case EventKind::Wait: break;
  }
}

}  // namespace zavelo::explore
