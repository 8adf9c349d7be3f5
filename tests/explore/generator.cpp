// Sequences from a seed: each event drawn by weight from what makes sense
// where the program stands, the bursts' keys from what its twin's screen
// asks for (numbers at the menu, ENTER at a page...), so that sequences go
// through menus, pages, printing, pauses and stops alike.
#include <signal.h>

#include <initializer_list>
#include <random>

#include "context.h"
#include "sequence.h"

namespace zavelo::explore {

namespace {

// Bounds for the number of events drawn. A sequence can come out one longer, when the last event
// brings a typed-ahead burst with it, or shorter, when the program ends early.
constexpr int kShortest = 8;
constexpr int kLongest = 32;

// Esc is missing on purpose: Typing adds it itself, at the end of a burst.
constexpr std::string_view kTypingNames[] = {"BS",   "Del",  "Left", "Right", "Home", "End", "C-Left",
                                             "C-Right", "Tab", "Ins", "C-End"};
constexpr std::string_view kJunkNames[] = {"Up",   "Down", "PgUp",      "PgDn",     "M-a",   "M-q",
                                           "M-7",  "F1",   "F2",        "F4",       "F5",    "F9",
                                           "F12",  "C-a",  "C-e",       "C-g",      "C-k",   "C-q",
                                           "C-u",  "C-w",  "C-]",       "focus-in", "focus-out",
                                           "mode-report", "da-reply", "mouse", "osc-reply"};
constexpr std::string_view kTypedText = "abcxyz0123456789 ,\"QUIT";
// 0 and 21 lie just outside the 1 to 20 that Reply draws as menu numbers.
constexpr std::string_view kMenuWrong[] = {"21", "0", "abc", "007", " 7", "12 ", "q", "quit it"};
constexpr std::string_view kMenuRedo[] = {"5,6", "\"7\"x", "1,", ",", "\"3\",4", "a,b"};
constexpr std::string_view kQuits[] = {"QUIT", "Quit", "quit"};

struct Size {
  int columns;
  int rows;
};
// Each of these is below 80 columns or below 24 rows, some by just one: 79x25 is too narrow, 80x23
// too low. Those in kLarge meet both limits, 80x24 exactly.
constexpr Size kSmall[] = {{70, 20}, {79, 25}, {80, 23}, {55, 17}, {40, 12}, {20, 10}, {60, 24}, {30, 30}, {79, 30}};
constexpr Size kLarge[] = {{80, 24}, {80, 25}, {81, 26}, {100, 30}, {132, 43}, {90, 25}};

Burst operator+(Burst a, const Burst& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Good for one sequence: Make moves the events out and resets nothing. The events, the job's state
// and the twin must stay in step, so an event is added through Take alone. All choices come from
// one random stream, so an added, removed or reordered draw changes what existing seeds produce.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  Sequence Make(std::uint64_t seed) {
    Sequence sequence;
    sequence.seed = seed;
    sequence.seating = seating_ = Chance(70) ? Seating::Shell : Seating::Pty;
    // The twin before any key, so that the first prompt is known when the first burst is drawn.
    twin_ = RunTwin({});
    if (Chance(15)) TypeAhead();
    int length = Between(kShortest, kLongest);
    // An event that Allowed refuses adds nothing and another is drawn; the limit on tries keeps
    // this from going on without end.
    for (int tries = 0; static_cast<int>(events_.size()) < length && state_.where != Where::Ended && tries < 1000;
         ++tries) {
      Event event = Next();
      if (!Allowed(seating_, state_, event)) continue;
      Take(event);
    }
    sequence.events = std::move(events_);
    return sequence;
  }

 private:
  // Records an event and brings state and twin up to date, so that the next draw sees where the
  // program stands. The twin is run again on all bursts so far, not just the new one, and when it
  // has ended, that overrides the state Apply left.
  void Take(const Event& event) {
    events_.push_back(event);
    Apply(seating_, state_, event);
    if (event.kind == EventKind::Keys || event.kind == EventKind::Interrupt) {
      bursts_.push_back(event.kind == EventKind::Keys ? event.burst : Named("C-\\"));  // SIGINT is the break key
      twin_ = RunTwin(bursts_);
      if (twin_.ended) state_.where = Where::Ended;
    }
    // After these the program has something to answer, so keys can arrive before it has. TypeAhead
    // calls Take again, but with a Keys event, which is not in this list, so it goes one level
    // deep.
    bool comesBack = event.kind == EventKind::Fg || event.kind == EventKind::Cont || event.kind == EventKind::Size ||
                     event.kind == EventKind::Winch || event.kind == EventKind::Wait;
    if (comesBack && Chance(30)) TypeAhead();
  }

  // Keys typed before the program has answered the last event: a reply, or
  // some typing, that neither ends nor stops it.
  void TypeAhead() {
    Prompt prompt = PromptOf(twin_);
    if (state_.where != Where::Foreground || state_.stalled || state_.schedulerStopped || twin_.paused ||
        prompt == Prompt::AnyKey) {
      return;
    }
    // At the closing prompt there is typing but no Enter, which would end the program.
    Event event = Press(prompt == Prompt::Closing ? Typing(false) : Reply(prompt) + Named("Enter"));
    // Set before Allowed is asked, so that it judges the burst as one typed ahead.
    event.ahead = true;
    if (Allowed(seating_, state_, event)) Take(event);
  }

  // Draws a candidate for the current state; Make still checks it with Allowed. The weights are
  // relative and need not add up to 100.
  Event Next() {
    bool shell = seating_ == Seating::Shell;
    // The terminal may go in any state, rarely: it ends the sequence.
    if (Between(0, 199) == 0) return Kind(EventKind::HangUp);
    // Has to come before the choices for a program that runs freely: with the scheduler or the
    // output held, the draw should lead to the continue or the release.
    if (state_.where == Where::Foreground && (state_.schedulerStopped || state_.stalled)) return WhileHolding();
    switch (state_.where) {
      case Where::Stopped:
        // Without a shell there is nowhere to type fg or bg, so a continue signal takes their
        // place, and keys may be typed meanwhile. With a shell, the weight 0 rules the keys out.
        if (state_.pendingSignal != 0 || !shell) {
          return Choose({{70, Kind(shell ? EventKind::Fg : EventKind::Cont)}, {20, Resize()}, {10, Winch()},
                         {shell ? 0 : 20, Keys()}});
        }
        return Choose({{45, Kind(EventKind::Fg)}, {20, Kind(EventKind::Bg)}, {15, Kind(EventKind::Cont)},
                       {12, Resize()}, {4, Winch()}, {3, Wait()}, {1, Ending()}, {6, Kind(EventKind::ShellLine)},
                       {5, Kind(EventKind::BgLine)}});
      case Where::Background:
        return Choose({{55, Kind(EventKind::Fg)}, {12, Resize()}, {4, Winch()}, {10, Wait()},
                       {8, Kind(EventKind::ShellLine)},
                       {4, Kind(EventKind::Tstp)}, {2, Kind(EventKind::Stop)}, {1, Kind(EventKind::Ttin)},
                       {1, Kind(EventKind::Ttou)}, {2, Kind(EventKind::Cont)}});
      default: break;
    }
    // The print service goes while a job is open, rarely: it ends the sequence.
    if (twin_.echoing && !twin_.paused && Between(0, 24) == 0) {
      return Kind(Chance(50) ? EventKind::SchedulerKill : EventKind::SchedulerReject);
    }
    // Fewer keys during a pause, since a key ends it. At a shell keys weigh 52 of 83 normally,
    // about 63 percent, and 30 of 85 when paused, about 35.
    int keys = twin_.paused ? 30 : 52;
    int terminal = twin_.paused ? 2 : 1;  // a pause is held through terminal events
    if (shell) {
      return Choose({{keys, Keys()}, {6 * terminal, Suspend()}, {3 * terminal, Kind(EventKind::Tstp)},
                     {1, Kind(EventKind::Ttin)}, {1, Kind(EventKind::Ttou)}, {2 * terminal, Kind(EventKind::Stop)},
                     {1 * terminal, Kind(EventKind::Cont)}, {1, Kind(EventKind::Interrupt)},
                     {3 * terminal, Winch()}, {9 * terminal, Resize()}, {1, Ending()},
                     {2, Kind(EventKind::SchedulerStop)}, {1, Wait()}});
    }
    // Without a shell the suspend key is not offered, but stalling the output is.
    return Choose({{keys, Keys()}, {10 * terminal, Resize()}, {4 * terminal, Winch()}, {8, Kind(EventKind::Stall)},
                   {3 * terminal, Kind(EventKind::Stop)}, {1, Kind(EventKind::Tstp)}, {1, Kind(EventKind::Cont)},
                   {1, Kind(EventKind::Interrupt)}, {1, Ending()}, {2, Kind(EventKind::SchedulerStop)},
                   {1, Wait()}});
  }

  // The scheduler stopped or the output stalled: a burst, then the
  // continue or the release, with terminal events and rarely an end between.
  Event WhileHolding() {
    Event resume = state_.schedulerStopped ? Event{EventKind::SchedulerContinue, {}, Between(200, 2000)}
                                           : Event{EventKind::Release};
    if (!state_.held) {
      // A stopped scheduler matters to printing, so the burst then holds the print key; a stalled
      // output takes whatever Keys draws.
      Event burst{EventKind::Keys, state_.schedulerStopped ? Printing() : Keys().burst};
      return Choose({{75, burst}, {8, Resize()}, {5, Winch()}, {7, resume}, {5, Ending()}});
    }
    return Choose({{75, resume}, {10, Resize()}, {10, Winch()}, {5, Ending()}});
  }

  // A burst suited to the twin's prompt. When any key will do, one in five bursts carries more
  // behind that key; the driver checks that nothing typed reaches the shell.
  Event Keys() {
    Prompt prompt = PromptOf(twin_);
    if (prompt == Prompt::AnyKey) {
      return Press(Chance(80) ? Text("x") : Text("x") + Pick({Text("yz"), Named("Enter") + Text("ls")}));
    }
    // These weights add up to 100, so they read as percentages, in the order of the cases; the
    // last, 2, is the default.
    int kind = Weighted({45, 25, 9, 9, 7, 3, 2});
    switch (kind) {
      case 0: {
        Burst reply = Reply(prompt) + Named("Enter");
        if (Chance(20)) reply = Typing(false) + Named("Home") + Named("C-End") + reply;
        // The extra key follows the Enter in the same write, so it can arrive while the program is
        // still busy with the reply.
        if (Chance(10)) reply = reply + Pick({Named("C-s"), Named("C-p"), Text("7")});
        return Press(reply);
      }
      case 1: return Press(Typing(true));
      case 2:
        return Press(Pick({Named("C-s"), Named("C-s"), Text("12") + Named("C-s"), Named("C-s") + Text("3"),
                           Reply(prompt) + Named("Enter") + Named("C-s")}));
      case 3: return Press(Printing());
      case 4: return Press(Junk());
      case 5: return Press(Chance(70) ? Named("C-\\") : Text("9") + Named("C-\\"));
      default: return Press(Named("C-c"));
    }
  }

  Burst Printing() {
    Prompt prompt = PromptOf(twin_);
    return Pick({Named("C-p"), Named("C-p"), Named("C-p") + Reply(prompt) + Named("Enter"),
                 Reply(prompt) + Named("Enter") + Named("C-p")});
  }

  // The answer without its Enter, which callers add. An empty burst therefore means a bare Enter,
  // which outside the menu is the usual reply: 60 percent at the closing prompt, five in seven
  // elsewhere.
  Burst Reply(Prompt prompt) {
    switch (prompt) {
      case Prompt::Menu:
        switch (Weighted({55, 8, 7, 15, 15})) {
          case 0: return Text(std::to_string(Between(1, 20)));
          case 1: return Text(PickFrom(kQuits));
          case 2: return {};
          case 3: return Text(PickFrom(kMenuWrong));
          default: return Text(PickFrom(kMenuRedo));
        }
      case Prompt::Closing: return Chance(60) ? Burst{} : Text("bye");
      default: return Pick({Burst{}, Burst{}, Burst{}, Burst{}, Burst{}, Text("x"), Text("next please")});
    }
  }

  // Characters and editing keys; Esc only last in the burst, where nothing
  // can make it the start of another key (Esc then x is Alt+x).
  Burst Typing(bool lastInBurst) {
    Burst burst;
    int count = Between(1, 6);
    for (int i = 0; i < count; ++i) {
      if (Chance(55)) {
        // Braces around one character make a KeyItem with no named key.
        burst.push_back({kTypedText[static_cast<std::size_t>(Between(0, kTypedText.size() - 1))]});
      } else {
        burst = burst + Named(PickFrom(kTypingNames));
      }
    }
    if (lastInBurst && Chance(12)) burst = burst + Named("Esc");
    return burst;
  }

  Burst Junk() {
    // Opening marker, text and closing marker go in one burst, so a paste is never left open.
    if (Chance(20)) return Named("paste") + Text("4 5") + Named("/paste");
    Burst burst;
    for (int i = Between(1, 3); i > 0; --i) burst = burst + Named(PickFrom(kJunkNames));
    return burst;
  }

  // Keys that would end the program do not come before the suspend key:
  // which of the two acts first is the program's to choose.
  Event Suspend() {
    Prompt prompt = PromptOf(twin_);
    if (prompt == Prompt::AnyKey || prompt == Prompt::Closing) return Press(Named("C-z"));
    // C-z goes last in the burst. Half of the time it is alone, as two of the four choices are
    // empty.
    Burst before = Pick({Burst{}, Burst{}, Reply(prompt) + Named("Enter"), Text("ab")});
    return Press(before + Named("C-z"));
  }

  Event Resize() {
    // Favours crossing the 80x24 limit: 65 percent of draws go from small to large, and likewise
    // from large to small. The size drawn may be the one already set.
    bool large = state_.small() ? Chance(65) : !Chance(65);
    Size size = large ? PickFrom(kLarge) : PickFrom(kSmall);
    return Event{EventKind::Size, {}, size.columns, size.rows};
  }

  Event Winch() { return Event{EventKind::Winch, {}, Between(1, 5)}; }
  Event Wait() { return Event{EventKind::Wait, {}, Between(100, 800)}; }
  Event Ending() {
    // SIGTERM stands twice, so it comes half of the time. A signal added here also needs a name in
    // kEndingSignals, or the sequence's text would say term instead.
    int signals[] = {SIGTERM, SIGTERM, SIGHUP, SIGQUIT};
    return Event{EventKind::Terminate, {}, PickFrom(signals)};
  }
  static Event Kind(EventKind kind) { return Event{kind}; }
  static Event Press(Burst burst) { return Event{EventKind::Keys, std::move(burst)}; }

  struct Option {
    int weight;
    Event event;
  };
  // Picks by weight: with 70, 20, 10 a draw of 75 passes the first option, leaves 5, and 5 is
  // below 20, so the second is taken. An option of weight 0 is never taken, but one weight must be
  // positive. The caller's list is built in full first, so the options not taken use up random
  // numbers too.
  Event Choose(std::initializer_list<Option> options) {
    int total = 0;
    for (const Option& option : options) total += option.weight;
    int draw = Between(0, total - 1);
    for (const Option& option : options) {
      if (draw < option.weight) return option.event;
      draw -= option.weight;
    }
    return options.begin()->event;
  }
  // As Choose, but gives the position: for 45, 25, 9 a draw of 50 leaves 5 after the first weight
  // and gives 1.
  int Weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int weight : weights) total += weight;
    int draw = Between(0, total - 1);
    int index = 0;
    for (int weight : weights) {
      if (draw < weight) return index;
      draw -= weight;
      ++index;
    }
    return 0;
  }
  // Equal chances for each entry, so callers repeat an entry to make it likelier. Returns a copy,
  // because the list does not outlive the call's full expression.
  Burst Pick(std::initializer_list<Burst> bursts) {
    return *(bursts.begin() + Between(0, static_cast<int>(bursts.size()) - 1));
  }
  template <typename T, std::size_t N>
  T PickFrom(const T (&items)[N]) {
    return items[Between(0, static_cast<int>(N) - 1)];
  }
  // Both ends are included, and low must not be above high. The distribution's algorithm is left
  // to the standard library, so a seed can give another sequence with another library.
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  int Between(int low, std::size_t high) { return Between(low, static_cast<int>(high)); }
  bool Chance(int percent) { return Between(0, 99) < percent; }

  std::mt19937_64 random_;
  Seating seating_ = Seating::Shell;
  JobState state_;
  TwinState twin_;
  std::vector<Burst> bursts_;
  std::vector<Event> events_;
};

}  // namespace

// The seed both starts the random stream and is kept in the sequence, so that it can be generated
// again.
Sequence Generate(std::uint64_t seed) { return Generator(seed).Make(seed); }

}  // namespace zavelo::explore
