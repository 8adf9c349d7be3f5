#include "driver.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "checks.h"
#include "context.h"
#include "ending.h"
#include "golden.h"
#include "proc.h"
#include "pty_seat.h"
#include "scheduler.h"
#include "shell_seat.h"
#include "twin.h"

namespace zavelo::explore {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kPoll = milliseconds(15);
// A program stopped this long while it should answer has not just paused
// for a moment on its way.
constexpr auto kStoppedForGood = milliseconds(1500);
// "Hit any key" drops the keys typed in its first 200 ms, by design, so
// that the keys that caused the stop do not end it: a key sent as early as
// that is pressed again after kPressAgain. Sent later, it must be taken.
constexpr auto kPressAgain = milliseconds(1500);
constexpr auto kKeysLetGo = milliseconds(200 + 100);
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
// A program in the background gets this long to do whatever it does there.
constexpr auto kInTheBackground = milliseconds(300);
// Long enough for a shell to show what reached it.
constexpr auto kShellMoment = milliseconds(300);
// A command line typed at the shell while the program is stopped or in the
// background: the shell runs it, and its status says it came whole.
constexpr const char* kShellLine = "(exit 42)\r";
constexpr int kShellLineStatus = 42;
constexpr const char* kPressAgainKey = "\x07";  // any key ends the wait; the shell ignores this one

void Sleep(milliseconds time) { std::this_thread::sleep_for(time); }

int SignalOf(EventKind kind) {
  switch (kind) {
    case EventKind::Tstp: return SIGTSTP;
    case EventKind::Ttin: return SIGTTIN;
    case EventKind::Ttou: return SIGTTOU;
    case EventKind::Stop: return SIGSTOP;
    default: return 0;
  }
}

// What a key sent at "Hit any key" must do.
enum class AnyKey {
  None,      // not sent there
  MayDrop,   // sent within its first 200 ms: it may be dropped
  MustTake,  // sent later: it ends the program
};

class Driver {
 public:
  Driver(Seat& seat, Seating seating, const Setup& setup, Trace& trace)
      : seat_(seat), seating_(seating), setup_(setup), trace_(trace) {}

  ~Driver() {
    // Whatever happened, the scheduler runs and the terminal reads again.
    if (state_.schedulerStopped) SignalScheduler(SIGCONT);
    if (state_.stalled) seat_.Stall(false);
    RestorePrintService();
  }

  PlayResult Play(const std::vector<Event>& events) {
    firstJob_ = setup_.scheduler->LastJobId();
    twin_ = RunTwin({});
    std::size_t first = 0;
    std::string typedAhead;
    if (!events.empty() && events[0].ahead) {
      ahead_ = &events[0];
      index_ = 0;
      typedAhead = TakeAhead();
      first = aheadSent_ ? 1 : 0;
    }
    std::string why;
    if (!seat_.Start(why, typedAhead)) {
      Fail("start", "the program did not start", why);
      return Result();
    }
    if (!ExpectForeground("start")) return Result();
    for (std::size_t i = first; i < events.size(); ++i) {
      if (!Allowed(seating_, state_, events[i])) {
        trace_.Line("  (" + FormatEvent(events[i]) + " skipped: it makes no sense here)");
        continue;
      }
      index_ = static_cast<int>(i);
      ahead_ = i + 1 < events.size() && events[i + 1].ahead ? &events[i + 1] : nullptr;
      aheadSent_ = false;
      if (!Step(events[i])) return Result();
      if (aheadSent_) ++i;
    }
    ahead_ = nullptr;
    index_ = -1;
    for (int step = 0; step < 16 && state_.where != Where::Ended; ++step) {
      Event event = ToTheEnd();
      trace_.Line("  (to the end)");
      if (!Step(event)) return Result();
    }
    if (state_.where != Where::Ended) Fail("the end", "the program could not be brought to its end", "");
    return Result();
  }

 private:
  PlayResult Result() const { return {failure_, played_}; }

  void SignalScheduler(int signo) const {
    if (setup_.scheduler->pid() > 0) kill(setup_.scheduler->pid(), signo);
  }

  // The next event on the way to the program's end.
  Event ToTheEnd() const {
    if (state_.schedulerStopped) return Event{EventKind::SchedulerContinue};
    if (state_.stalled) return Event{EventKind::Release};
    if (state_.where != Where::Foreground) {
      return Event{seating_ == Seating::Shell ? EventKind::Fg : EventKind::Cont};
    }
    if (state_.small()) return Event{EventKind::Size, {}, 80, 25};
    return Event{EventKind::Keys, PromptOf(twin_) == Prompt::AnyKey ? Text("x") : Named("C-\\")};
  }

  // A burst that changes the twin's screen ended any pause it found, even
  // if it pauses again: a new pause begins at its quiet point.
  void Push(const Burst& burst) {
    bursts_.push_back(burst);
    TwinState before = std::move(twin_);
    twin_ = RunTwin(bursts_);
    if (PromptOf(twin_) != Prompt::AnyKey || PromptOf(before) != Prompt::AnyKey) anyKeyShown_.reset();
    if (twin_.rows != before.rows || twin_.cursorRow != before.cursorRow ||
        twin_.cursorColumn != before.cursorColumn || twin_.cursorVisible != before.cursorVisible) {
      pauseMark_.reset();
    }
  }

  // The ahead(...) burst after the event being played, sent at once, as
  // keys typed before the program has answered the event: not where it
  // would end or stop the program, or meet "Hit any key" (whose first
  // 200 ms drop keys), nor to a program not in the foreground; there it
  // waits, to be played as keys(...).
  // Its bytes, given to the twin; empty when it waits.
  std::string TakeAhead() {
    if (ahead_ == nullptr) return {};
    const Event& event = *ahead_;
    ahead_ = nullptr;
    if (!Allowed(seating_, state_, event) || state_.where != Where::Foreground || state_.stalled ||
        state_.schedulerStopped || Suspends(event.burst) || PromptOf(twin_) == Prompt::AnyKey) {
      return {};
    }
    std::vector<Burst> with = bursts_;
    with.push_back(event.burst);
    TwinState after = RunTwin(with);
    if (after.ended || PromptOf(after) == Prompt::AnyKey) return {};
    ++played_;
    Push(event.burst);
    std::string bytes = BurstBytes(event.burst);
    trace_.Line("> " + FormatEvent(event) + "\n  sent " + Printable(bytes));
    Apply(seating_, state_, event);
    aheadSent_ = true;
    return bytes;
  }

  void SendAhead() {
    std::string bytes = TakeAhead();
    if (!bytes.empty()) seat_.Send(bytes);
  }

  // Keys typed while the program is stopped wait in the terminal: it reads
  // them once continued. Not those that would end it, or meet "Hit any
  // key" (whose first 200 ms drop keys).
  bool TypedWhileStopped(const Event& event, const std::string& at) {
    std::vector<Burst> with = bursts_;
    with.push_back(event.burst);
    TwinState after = RunTwin(with);
    if (after.ended || PromptOf(twin_) == Prompt::AnyKey || PromptOf(after) == Prompt::AnyKey) {
      trace_.Line("  (skipped: it would end the program, or meet \"Hit any key\")");
      return true;
    }
    Push(event.burst);
    seat_.Send(BurstBytes(event.burst));
    trace_.Line("  sent " + Printable(BurstBytes(event.burst)) + " to the stopped program's terminal");
    return ExpectStillStopped(at);
  }

  bool Step(const Event& event) {
    ++played_;
    std::string at = FormatEvent(event);
    trace_.Line("> " + at);
    int prompts = seat_.Prompts();
    Where before = state_.where;
    switch (event.kind) {
      case EventKind::Keys: {
        if (state_.where == Where::Stopped) return TypedWhileStopped(event, at);
        AnyKey pressAgain = KeyAtAnyKey();
        std::vector<TwinJob> printedBefore = twin_.printed;
        Push(event.burst);
        seat_.Send(BurstBytes(event.burst));
        trace_.Line("  sent " + Printable(BurstBytes(event.burst)));
        Apply(seating_, state_, event);
        if (state_.held) {
          held_ = Held{at, pressAgain, prompts, printedBefore};
          return true;
        }
        // Keys that end the program before the suspend key in the same
        // burst: it ends, or it stops first and ends once brought back.
        if (twin_.ended || state_.where != Where::Stopped) return Answered(at, pressAgain, prompts);
        return ExpectStopped(at, true, prompts);
      }
      case EventKind::Fg:
        Apply(seating_, state_, event);
        // Keys typed ahead come in the same write as the command: the shell
        // reads its line, and they wait in the terminal for the program.
        seat_.Type("fg", TakeAhead());
        pauseMark_.reset();
        if (state_.where == Where::Ended) return ExpectEnd(at, 128 + state_.pendingSignal, false, AnyKey::None, prompts);
        return ExpectForeground(at);
      case EventKind::Bg:
        seat_.Type("bg");
        Apply(seating_, state_, event);
        return ExpectBackground(at, true, prompts);
      case EventKind::BgLine:
        seat_.Type("bg", kShellLine);
        Apply(seating_, state_, event);
        if (!ShellRanTheLine(at, prompts + 1)) return false;
        return ExpectBackground(at, false, prompts);
      case EventKind::ShellLine:
        seat_.Send(kShellLine);
        if (!ShellRanTheLine(at, prompts)) return false;
        return Settle(at, seat_.Prompts());
      case EventKind::Tstp:
      case EventKind::Ttin:
      case EventKind::Ttou:
      case EventKind::Stop:
        seat_.Signal(SignalOf(event.kind));
        Apply(seating_, state_, event);
        if (seating_ == Seating::Shell) return ExpectStopped(at, before == Where::Foreground, prompts);
        return event.kind == EventKind::Stop ? ExpectStillStopped(at) : ExpectForeground(at);
      case EventKind::Cont:
        seat_.Signal(SIGCONT);
        Apply(seating_, state_, event);
        if (state_.where == Where::Foreground) {
          SendAhead();
          pauseMark_.reset();
          return ExpectForeground(at);
        }
        return ExpectBackground(at, false, prompts);
      case EventKind::Interrupt: {
        // SIGINT is the break key, and like it may end a pause that held
        // the program at its end.
        AnyKey pressAgain = KeyAtAnyKey();
        Push(Named("C-\\"));
        seat_.Signal(SIGINT);
        return Answered(at, pressAgain, prompts);
      }
      case EventKind::Winch:
        for (int i = 0; i < event.a; ++i) {
          seat_.Signal(SIGWINCH);
          Sleep(milliseconds(2));
        }
        SendAhead();
        return Settle(at, prompts);
      case EventKind::Size:
        seat_.Resize(event.a, event.b);
        Apply(seating_, state_, event);
        SendAhead();
        return Settle(at, prompts);
      case EventKind::Terminate:
        // Sent to a program quiet in the foreground, the screen it leaves
        // is the twin's, above the row the shell goes on from.
        screenAtSignal_ = before == Where::Foreground && !state_.stalled && !state_.schedulerStopped && !held_ &&
                          !twin_.paused && !state_.small();
        seat_.Signal(event.a);
        Apply(seating_, state_, event);
        if (state_.pendingSignal != 0) return ExpectStillStopped(at);
        // A held burst that ends the program may end it before the signal does.
        if (held_ && twin_.ended) return ExpectEnd(at, 128 + event.a, false, AnyKey::None, prompts, twin_.status);
        return ExpectEnd(at, 128 + event.a, false, AnyKey::None, prompts);
      case EventKind::SchedulerStop:
        SignalScheduler(SIGSTOP);
        Apply(seating_, state_, event);
        return true;
      case EventKind::SchedulerKill:
      case EventKind::SchedulerReject:
        if (!twin_.echoing || twin_.paused) {
          trace_.Line("  (skipped: no job is open)");
          return true;
        }
        Apply(seating_, state_, event);
        return PrintServiceGone(event, at, prompts);
      case EventKind::SchedulerContinue:
        Sleep(milliseconds(event.a));
        SignalScheduler(SIGCONT);
        Apply(seating_, state_, event);
        return Unheld();
      case EventKind::Stall:
        seat_.Stall(true);
        Apply(seating_, state_, event);
        return true;
      case EventKind::Release:
        seat_.Stall(false);
        Apply(seating_, state_, event);
        return Unheld();
      case EventKind::Wait:
        Sleep(milliseconds(event.a));
        SendAhead();
        return Settle(at, prompts);
      case EventKind::HangUp: {
        // Whatever it was doing, stopped, in the background, writing to a
        // terminal that took nothing, it ends, and does not spin on.
        seat_.HangUp();
        Apply(seating_, state_, event);
        state_.stalled = false;
        held_.reset();
        auto deadline = Clock::now() + setup_.bounds.progress;
        while (seat_.Program() != Activity::Gone) {
          if (Clock::now() > deadline) {
            Fail(at, "the program did not end when its terminal hung up", "");
            seat_.Signal(SIGKILL);  // a program left without a terminal is not left running
            return false;
          }
          Sleep(kPoll);
        }
        trace_.Line("  ended at the hang-up");
        return true;
      }
    }
    return true;
  }

  // The print service goes while echo is on: killed, or its queue set to
  // reject jobs. Echo ended then hands the job over, the fault is reported
  // with "Hit any key", and the program ends with status 1, the job dropped.
  bool PrintServiceGone(const Event& event, const std::string& at, int prompts) {
    std::string report;
    if (event.kind == EventKind::SchedulerKill) {
      setup_.scheduler->Kill();
      report = "Device unavailable in ZAVELO at 0002:0502";
    } else {
      printServiceGone_ = true;
      if (!print_test::RunTool({"/usr/sbin/cupsreject", "-h", setup_.scheduler->socket(), print_test::kDefaultQueue})) {
        return Fail(at, "cupsreject did not set the queue to reject jobs", "");
      }
      report = "Device unavailable in ZAVELO at 0002:0506";
    }
    printServiceGone_ = true;
    seat_.Send(std::string(FindKey("C-p")->bytes));
    trace_.Line("  sent " + Printable(std::string(FindKey("C-p")->bytes)) + ": echo ends");
    auto deadline = Clock::now() + setup_.bounds.progress;
    for (;;) {
      View view = seat_.Look();
      bool reported = std::find(view.rows.begin(), view.rows.end(), report) != view.rows.end();
      if (reported && StillAtAnyKey()) break;
      if (seat_.Program() == Activity::Gone) return Fail(at, "the program ended before \"Hit any key\"", "  expected '" + report + "'\n");
      if (Clock::now() > deadline) return Fail(at, "the print service's fault was not reported", "  expected '" + report + "'\n");
      Sleep(kPoll);
    }
    trace_.Line("  reported: " + report);
    Sleep(kKeysLetGo);
    seat_.Send("x");
    if (!ExpectEnd(at, 1, false, AnyKey::MustTake, prompts)) return false;
    // Back for the next sequence.
    if (!RestorePrintService()) return Fail(at, "the print scheduler could not be brought back", "");
    return true;
  }

  bool RestorePrintService() {
    if (!printServiceGone_) return true;
    printServiceGone_ = false;
    if (setup_.scheduler->pid() <= 0) {
      std::string why;
      if (!setup_.scheduler->Start(why)) {
        trace_.Line("  the print scheduler did not start again: " + why);
        return false;
      }
      return true;
    }
    return print_test::RunTool({"/usr/sbin/cupsaccept", "-h", setup_.scheduler->socket(), print_test::kDefaultQueue});
  }

  // The keys of the line belong to the shell: it runs the line as typed,
  // after the commands before it. None of them reaches the program, which
  // the twin, never given them, shows once the program is back.
  bool ShellRanTheLine(const std::string& at, int promptsBefore) {
    auto deadline = Clock::now() + setup_.bounds.progress;
    while (seat_.Prompts() <= promptsBefore) {
      if (Clock::now() > deadline) return Fail(at, "the shell did not run the line typed at it", "");
      Sleep(kPoll);
    }
    std::optional<int> status = seat_.Status();
    if (status != kShellLineStatus) {
      return Fail(at, "the line typed at the shell did not reach it whole",
                  "  its status " + (status ? std::to_string(*status) : "none") + ", not " +
                      std::to_string(kShellLineStatus));
    }
    trace_.Line("  the shell ran the line typed at it");
    return true;
  }

  // What a burst leads to: the end, when the twin ends, or a wait.
  bool Answered(const std::string& at, AnyKey pressAgain, int prompts) {
    if (!twin_.ended) return ExpectForeground(at);
    state_.where = Where::Ended;
    return ExpectEnd(at, twin_.status, true, pressAgain, prompts);
  }

  // While the scheduler is stopped or the output stalled, the program may
  // wait for either: it is looked at once both run again, with the burst
  // sent meanwhile.
  bool Unheld() {
    if (state_.stalled || state_.schedulerStopped) return true;
    if (!held_) return ExpectForeground("the continue");
    Held held = *held_;
    held_.reset();
    return Answered(held.at + " (held)", held.pressAgain, held.prompts);
  }

  // After an event that changes nothing of the twin's.
  bool Settle(const std::string& at, int prompts) {
    if (state_.stalled || state_.schedulerStopped) return true;
    switch (state_.where) {
      case Where::Foreground: return ExpectForeground(at);
      case Where::Stopped: return ExpectStillStopped(at);
      case Where::Background: return ExpectBackground(at, false, prompts);
      case Where::Ended: break;
    }
    return true;
  }

  bool Fail(const std::string& at, const std::string& check, const std::string& details) {
    View view = seat_.Look();
    failure_ = Failure{index_, at, check, details + (details.empty() || details.back() == '\n' ? "" : "\n") + Dump(view)};
    trace_.Line("  FAILED: " + check);
    return false;
  }

  // The program answers: waiting for input, its keys read, the terminal as
  // the twin's screen says and unchanged for a while.
  bool ExpectForeground(const std::string& at) {
    auto deadline = Clock::now() + setup_.bounds.progress;
    std::optional<View> candidate;
    Clock::time_point candidateSince;
    std::optional<Clock::time_point> stoppedSince;
    for (;;) {
      Activity activity = seat_.Program();
      if (activity == Activity::Gone) return Fail(at, "the program ended", "");
      if (activity == Activity::Stopped) {
        if (!stoppedSince) stoppedSince = Clock::now();
        if (Clock::now() - *stoppedSince > kStoppedForGood) return Fail(at, "the program stopped", "");
      } else {
        stoppedSince.reset();
      }
      View view = seat_.Look();
      Miss miss = ForegroundMiss(twin_, pauseMark_, view);
      bool idle = activity == Activity::Waiting && !seat_.InputPending();
      if (miss.empty() && idle) {
        if (candidate && *candidate == view && Clock::now() - candidateSince >= setup_.bounds.settle) {
          Quiet(view);
          std::string attributed = seat_.Attributed();
          if (!attributed.empty()) return Fail(at, "text shown in an attribute not the default", attributed);
          return AsItsGoldenFile(at);
        }
        if (!candidate || !(*candidate == view)) {
          candidate = view;
          candidateSince = Clock::now();
        }
        if (!anyKeyShown_ && PromptOf(twin_) == Prompt::AnyKey) anyKeyShown_ = Clock::now();
      } else {
        candidate.reset();
      }
      if (Clock::now() > deadline) {
        if (!miss.empty()) return Fail(at, miss.check, miss.details);
        return Fail(at, idle ? "the terminal did not settle"
                             : activity == Activity::Waiting ? "keys sent were not read"
                                                             : "the program did not come to wait for input",
                    "");
      }
      Sleep(kPoll);
    }
  }

  // The twin's screen, which the terminal shows by now, is the program's
  // as its golden file has it: a fault the twin shares shows here. Not
  // while paused (drawing is held) or at "Hit any key" (the break's words
  // stand over the screen).
  bool AsItsGoldenFile(const std::string& at) {
    Prompt prompt = PromptOf(twin_);
    if (twin_.paused || (prompt != Prompt::Menu && prompt != Prompt::Page && prompt != Prompt::Closing)) return true;
    std::string rows = GoldenDiffers(twin_.rows);
    if (rows.empty()) return true;
    return Fail(at, "the screen is not as its golden file", rows);
  }

  // A key sent now at "Hit any key": its first 200 ms are over once the
  // terminal has shown it that long (it was written before it was seen).
  AnyKey KeyAtAnyKey() const {
    if (PromptOf(twin_) != Prompt::AnyKey) return AnyKey::None;
    if (anyKeyShown_ && Clock::now() - *anyKeyShown_ > kKeysLetGo) return AnyKey::MustTake;
    return AnyKey::MayDrop;
  }

  // The program still waits at "Hit any key", its cursor after the words.
  bool StillAtAnyKey() {
    View view = seat_.Look();
    if (view.cursorRow < 1 || view.cursorRow > static_cast<int>(view.rows.size())) return false;
    const std::string& row = view.rows[static_cast<std::size_t>(view.cursorRow - 1)];
    return row == kHitAnyKey && view.cursorColumn == static_cast<int>(kHitAnyKey.size()) + 1 && !seat_.InputPending();
  }

  void Quiet(const View& view) {
    if (twin_.paused) {
      if (!pauseMark_) pauseMark_ = view.output;
    } else {
      pauseMark_.reset();
    }
    trace_.Line("  quiet" + std::string(twin_.paused ? ", paused" : "") + "\n" + Dump(view));
  }

  bool ExpectStopped(const std::string& at, bool fromForeground, int prompts) {
    auto deadline = Clock::now() + setup_.bounds.progress;
    for (;;) {
      Activity activity = seat_.Program();
      if (activity == Activity::Gone) return Fail(at, "the program ended instead of stopping", "");
      bool shellBack = !fromForeground || !seat_.HasShell() || (seat_.ShellHasTerminal() && seat_.Prompts() > prompts);
      if (activity == Activity::Stopped && shellBack) break;
      if (Clock::now() > deadline) {
        return Fail(at, activity == Activity::Stopped ? "the shell did not get the terminal back"
                                                      : "the program did not stop",
                    "");
      }
      Sleep(kPoll);
    }
    if (!seat_.HasShell()) return true;
    View view = seat_.Look();
    if (state_.cleanStop && view.keypadAny) return Fail(at, "keypad-transmit mode left on while stopped", "");
    if (state_.cleanStop && !view.cursorShown) return Fail(at, "the cursor left hidden while stopped", "");
    std::string modes = seat_.ShellModesDiffer();
    if (!modes.empty()) return Fail(at, "the shell's terminal modes differ while stopped", modes);
    if (!state_.cleanStop) sigstopLeft_ = view;
    trace_.Line("  stopped\n" + Dump(view));
    return true;
  }

  bool ExpectStillStopped(const std::string& at) {
    auto deadline = Clock::now() + setup_.bounds.progress;
    while (seat_.Program() != Activity::Stopped) {
      if (seat_.Program() == Activity::Gone) return Fail(at, "the program ended while stopped", "");
      if (Clock::now() > deadline) return Fail(at, "the program did not stay stopped", "");
      Sleep(kPoll);
    }
    trace_.Line("  stopped");
    return true;
  }

  // In the background the program leaves the terminal to the shell.
  bool ExpectBackground(const std::string& at, bool afterBg, int prompts) {
    auto deadline = Clock::now() + setup_.bounds.progress;
    while (!(seat_.ShellHasTerminal() && (!afterBg || seat_.Prompts() > prompts))) {
      if (seat_.Program() == Activity::Gone) return Fail(at, "the program ended in the background", "");
      if (Clock::now() > deadline) return Fail(at, "the shell did not get the terminal back", "");
      Sleep(kPoll);
    }
    Sleep(kInTheBackground);
    if (seat_.Program() == Activity::Gone) return Fail(at, "the program ended in the background", "");
    View view = seat_.Look();
    // After SIGSTOP nothing could give the terminal back, and continued in
    // the background the program leaves it alone: keypad and cursor stay as
    // the stop left them.
    if (state_.cleanStop && view.keypadAny) return Fail(at, "keypad-transmit mode on while in the background", "");
    if (state_.cleanStop && !view.cursorShown) return Fail(at, "the cursor hidden while in the background", "");
    if (!state_.cleanStop && sigstopLeft_ &&
        (view.keypadAny != sigstopLeft_->keypadAny || view.keypadAll != sigstopLeft_->keypadAll ||
         view.cursorShown != sigstopLeft_->cursorShown)) {
      return Fail(at, "keypad or cursor changed in the background after SIGSTOP",
                  "  at the stop:\n" + Dump(*sigstopLeft_));
    }
    std::string modes = seat_.ShellModesDiffer();
    if (!modes.empty()) return Fail(at, "the shell's terminal modes differ while in the background", modes);
    trace_.Line("  in the background\n" + Dump(view));
    return true;
  }

  bool ExpectEnd(const std::string& at, int status, bool twinEnd, AnyKey pressAgain, int prompts,
                 std::optional<int> orStatus = std::nullopt) {
    auto deadline = Clock::now() + setup_.bounds.progress;
    auto pressed = Clock::now();
    std::optional<Clock::time_point> stoppedSince;
    bool broughtBack = false;
    for (Activity activity; (activity = seat_.Program()) != Activity::Gone;) {
      if (Clock::now() > deadline) return Fail(at, "the program did not end", "");
      if (pressAgain != AnyKey::None && Clock::now() - pressed > kPressAgain && activity == Activity::Waiting) {
        if (pressAgain == AnyKey::MustTake && StillAtAnyKey()) {
          return Fail(at, "the key at \"Hit any key\" was not taken", "");
        }
        seat_.Send(kPressAgainKey);
        trace_.Line("  the key pressed again: it came too soon after the stop");
        pressed = Clock::now();
      }
      if (activity != Activity::Stopped) stoppedSince.reset();
      if (activity == Activity::Stopped && !stoppedSince) stoppedSince = Clock::now();
      if (stoppedSince && Clock::now() - *stoppedSince > kStoppedForGood && !broughtBack && seat_.HasShell() &&
          seat_.ShellHasTerminal() && seat_.Prompts() > prompts) {
        trace_.Line("  stopped by the suspend key of its last burst: fg");
        seat_.Type("fg");
        prompts = seat_.Prompts();
        broughtBack = true;
      }
      Sleep(kPoll);
    }
    // A terminal that takes no output takes no restore either: once it
    // reads again, it shows what it showed before the stall.
    bool stalled = state_.stalled;
    if (stalled) {
      seat_.Stall(false);
      state_.stalled = false;
    }
    state_.where = Where::Ended;
    if (seat_.HasShell()) {
      while (!(seat_.ShellHasTerminal() && seat_.Prompts() > prompts)) {
        if (Clock::now() > deadline) return Fail(at, "the shell did not show its prompt after the end", "");
        Sleep(kPoll);
      }
    }
    std::optional<int> got = seat_.Status();
    if (got != status && (!orStatus || got != orStatus)) {
      return Fail(at, "the exit status is not the expected one",
                  "  expected " + std::to_string(status) + ", got " + (got ? std::to_string(*got) : "none"));
    }
    View view = seat_.Look();
    if (seat_.HasShell()) {
      // Anything typed to the program that reached the shell would be on its
      // line by now, or have run as a command and shown another prompt.
      Sleep(kShellMoment);
      view = seat_.Look();
      if (seat_.Prompts() != prompts + 1 || !ShellPromptClean(view)) {
        return Fail(at, "what was typed to the program reached the shell",
                    "  " + std::to_string(seat_.Prompts() - prompts) + " prompts since the end\n");
      }
    }
    if (!twinEnd && screenAtSignal_ && !view.small()) {
      std::string rows;
      for (int row = 1; row < twin_.cursorRow && row <= view.height; ++row) {
        const std::string& want = twin_.rows[static_cast<std::size_t>(row - 1)];
        const std::string& shown = view.rows[static_cast<std::size_t>(row - 1)];
        if (shown != want) rows += "  row " + std::to_string(row) + ": twin  '" + want + "'\n         shown '" + shown + "'\n";
      }
      if (!rows.empty()) return Fail(at, "the screen left at an end by signal differs from the twin's", rows);
    }
    if (twinEnd && !view.small()) {
      std::string rows = ScreenAtTheEnd(twin_, view, seat_.HasShell());
      if (!rows.empty()) return Fail(at, "the screen left at the end differs from the twin's", rows);
      // Ended from the closing screen, not by the break.
      if (!Shows(twin_, "Hit any key to return to system")) rows = GoldenDiffers(twin_.rows);
      if (!rows.empty()) return Fail(at, "the screen left at the end is not as its golden file", rows);
    }
    if (!stalled && view.keypadAny) return Fail(at, "keypad-transmit mode left on at the end", "");
    if (!stalled && !view.cursorShown) return Fail(at, "the cursor left hidden at the end", "");
    std::string modes = seat_.HasShell() ? seat_.ShellModesDiffer() : seat_.ModesDiffer(twinEnd);
    if (!modes.empty()) return Fail(at, "the terminal is not as the program found it", modes);
    // A burst held when an ending signal came may not have been acted on
    // all through: its print jobs may be printed, or not.
    std::vector<std::vector<TwinJob>> printed{twin_.printed};
    if (held_ && !twinEnd) printed.push_back(held_->printedBefore);
    held_.reset();
    if (!PrintedAsTheTwin(at, printed)) return false;
    trace_.Line("  ended with " + std::to_string(*got) + ", " + std::to_string(twin_.printed.size()) +
                " print jobs as the twin's\n" + Dump(view));
    return true;
  }

  // The jobs printed since the start are one of the lists the twin allows.
  bool PrintedAsTheTwin(const std::string& at, const std::vector<std::vector<TwinJob>>& allowed) {
    std::size_t fewest = allowed.front().size();
    for (const std::vector<TwinJob>& jobs : allowed) fewest = std::min(fewest, jobs.size());
    auto deadline = Clock::now() + setup_.bounds.progress;
    std::vector<print_test::CapturedJob> jobs = setup_.scheduler->PrintedAfter(firstJob_);
    while (jobs.size() < fewest && Clock::now() < deadline) {
      Sleep(milliseconds(50));
      jobs = setup_.scheduler->PrintedAfter(firstJob_);
    }
    std::string differ;
    for (const std::vector<TwinJob>& want : allowed) {
      differ = JobsDiffer(jobs, want);
      if (differ.empty()) return true;
    }
    return Fail(at, "the print jobs are not the twin's", differ);
  }

  struct Held {
    std::string at;
    AnyKey pressAgain;
    int prompts;
    std::vector<TwinJob> printedBefore;
  };

  Seat& seat_;
  Seating seating_;
  const Setup& setup_;
  Trace& trace_;
  JobState state_;
  std::vector<Burst> bursts_;
  TwinState twin_;
  // The terminal's output when the pause began (or the screen came back).
  std::optional<std::size_t> pauseMark_;
  std::optional<Held> held_;
  // The terminal as the last SIGSTOP left it, looked at once the shell had it.
  std::optional<View> sigstopLeft_;
  bool printServiceGone_ = false;  // killed or rejecting, not yet brought back
  bool screenAtSignal_ = false;  // an ending signal came to a program quiet in the foreground
  const Event* ahead_ = nullptr;  // the ahead(...) burst after the event being played
  bool aheadSent_ = false;
  // When the terminal was first seen at the twin's "Hit any key".
  std::optional<Clock::time_point> anyKeyShown_;
  std::optional<Failure> failure_;
  int firstJob_ = 0;
  int played_ = 0;
  int index_ = -1;
};

}  // namespace

void Trace::Line(const std::string& line) {
  auto ms = std::chrono::duration_cast<milliseconds>(Clock::now() - start_).count();
  char stamp[24];
  std::snprintf(stamp, sizeof stamp, "%6lld ", static_cast<long long>(ms));
  std::string stamped = stamp + line + "\n";
  text_ += stamped;
  if (echo_) std::fputs(stamped.c_str(), stdout);
}

namespace {

// A job handed over just before an ending signal, while the scheduler was
// stopped, is still on its way once the scheduler runs again: its helper
// outlives the program. The next sequence on this scheduler counts the
// jobs made after its start, so this one's last job is made before that,
// or never. The helper gives up on a silent scheduler within 30 s.
void AwaitPrintHelpers(const PrintSettings& printing) {
  std::string entry = "CUPS_SERVER=" + printing.server;
  auto deadline = Clock::now() + std::chrono::seconds(40);
  while (!ProcessesWith("zavelo-print", entry).empty() && Clock::now() < deadline) Sleep(milliseconds(20));
  for (pid_t helper : ProcessesWith("zavelo-print", entry)) kill(helper, SIGKILL);
}

}  // namespace

PlayResult Play(const Sequence& sequence, const Setup& setup, Trace& trace) {
  std::unique_ptr<Seat> seat;
  {
    Starting starting;
    if (sequence.seating == Seating::Shell) {
      seat = std::make_unique<ShellSeat>(setup.binary, setup.printing);
    } else {
      seat = std::make_unique<PtySeat>(setup.binary, setup.printing);
    }
  }
  trace.Line(FormatSequence(sequence));
  PlayResult result = Driver(*seat, sequence.seating, setup, trace).Play(sequence.events);
  seat.reset();
  AwaitPrintHelpers(setup.printing);
  return result;
}

}  // namespace zavelo::explore
