// The explorer of orders of events. It plays sequences of events (keys,
// stops and continues, resizes, pauses, printing, stalls, signals) against
// the real program and checks each against the program's twin:
//
//   explore --cases FILE [--rounds R]   every case of a table, R rounds each
//   explore --seeds 1,2,3 (or 1-3)      the sequences those seeds make
//   explore --seconds N [--seed S]      fresh seeds (from S on) for N seconds
//   explore --play "LINE" --verbose     one sequence, with what was sent and seen
//   explore --seeds 1,2,3 --list        the sequences, without playing them
//
// A failing sequence is printed with its seed and the difference, shrunk to
// a shortest one that still fails (--shrink-seconds), and with --found FILE
// added to that table. The last line says how many sequences were run,
// events played and failures found; the status is 1 if any failed.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cases.h"
#include "driver.h"
#include "e2e.h"
#include "ending.h"
#include "scheduler.h"
#include "shrink.h"

namespace zavelo::explore {
namespace {

using Clock = std::chrono::steady_clock;

// A sequence that took this long has waited for something: its trace says what.
constexpr double kSlow = 20;
constexpr int kTracesShown = 3;

struct Options {
  std::vector<std::string> tables;
  int rounds = 1;
  std::vector<std::uint64_t> seeds;
  std::optional<std::uint64_t> firstSeed;
  double seconds = 0;
  std::vector<std::string> plays;
  bool verbose = false;
  bool list = false;
  int workers = 0;
  double shrinkSeconds = 600;
  int shrinkAtMost = 1000;  // failures shrunk in one run, each of another kind
  int attempts = 2;  // plays of a shrunk candidate before it is taken to pass
  std::string found;
  std::string binary;
  int boundMs = 10000;
};

// One run to make: a sequence, how many rounds, and whether its failure is shrunk.
struct Task {
  std::string label;
  Sequence sequence;
  int rounds = 1;
  bool shrink = true;
};

struct Found {
  std::string label;
  Sequence sequence;
  Failure failure;
  std::optional<Sequence> shrunk;
};

constexpr const char* kUsage =
    "usage: explore [--cases FILE]... [--rounds R] [--seeds S,S...] [--seconds N] [--seed S]\n"
    "               [--play LINE]... [--verbose] [--list] [--workers N] [--shrink-seconds N]\n"
    "               [--shrink-at-most N] [--attempts N] [--found FILE] [--binary PATH]\n"
    "               [--bound-ms N]\n"
    "  --cases FILE        play every case of a table, --rounds times each\n"
    "  --seeds S,S-T...    play the sequences these seeds make (S-T: S to T)\n"
    "  --seconds N         play fresh seeds for N seconds, from --seed S on if given\n"
    "  --play LINE         play one sequence, written as in the tables\n"
    "  --verbose           say what was sent and seen at each step (one worker)\n"
    "  --list              print the sequences instead of playing them\n"
    "  --workers N         sequences played at once (a quarter of the cores, at most 4)\n"
    "  --shrink-seconds N  time to shrink each failing sequence (600)\n"
    "  --shrink-at-most N  failures to shrink, each of another kind\n"
    "  --attempts N        plays of a shrunk sequence before it is taken to pass (2)\n"
    "  --found FILE        add each shrunk failing sequence to this table\n"
    "  --binary PATH       the program (build/zavelo, or $ZAVELO_BUILD_DIR/zavelo)\n"
    "  --bound-ms N        the longest wait for the program to answer (10000)\n";

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "explore: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

template <typename T>
T Number(const std::string& text, const char* what) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) Usage(std::string("bad ") + what + ": " + text);
  return value;
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--cases") {
      options.tables.push_back(value());
    } else if (arg == "--rounds") {
      options.rounds = Number<int>(value(), "rounds");
    } else if (arg == "--seeds") {
      std::string list = value();
      for (std::size_t at = 0; at <= list.size();) {
        std::size_t comma = std::min(list.find(',', at), list.size());
        std::string item = list.substr(at, comma - at);
        std::size_t dash = item.find('-');
        if (dash != std::string::npos) {
          auto first = Number<std::uint64_t>(item.substr(0, dash), "seed");
          auto last = Number<std::uint64_t>(item.substr(dash + 1), "seed");
          if (last < first) Usage("bad seeds: " + item);
          for (std::uint64_t seed = first; seed <= last; ++seed) options.seeds.push_back(seed);
        } else if (!item.empty()) {
          options.seeds.push_back(Number<std::uint64_t>(item, "seed"));
        }
        at = comma + 1;
      }
    } else if (arg == "--seed") {
      options.firstSeed = Number<std::uint64_t>(value(), "seed");
    } else if (arg == "--seconds") {
      options.seconds = Number<double>(value(), "seconds");
    } else if (arg == "--play") {
      options.plays.push_back(value());
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--list") {
      options.list = true;
    } else if (arg == "--workers") {
      options.workers = Number<int>(value(), "workers");
    } else if (arg == "--shrink-seconds") {
      options.shrinkSeconds = Number<double>(value(), "shrink seconds");
    } else if (arg == "--shrink-at-most") {
      options.shrinkAtMost = Number<int>(value(), "failures to shrink");
    } else if (arg == "--attempts") {
      options.attempts = Number<int>(value(), "attempts");
    } else if (arg == "--found") {
      options.found = value();
    } else if (arg == "--binary") {
      options.binary = value();
    } else if (arg == "--bound-ms") {
      options.boundMs = Number<int>(value(), "bound");
    } else {
      Usage("unknown argument " + arg);
    }
  }
  if (options.workers <= 0) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    options.workers = options.verbose ? 1 : std::clamp(cores / 4, 1, 4);
  }
  if (options.binary.empty()) options.binary = e2e::Binary();
  return options;
}

// A scheduler of the explorer's own for each worker, each with its own
// folder and socket, started before any worker runs.
class Printing {
 public:
  explicit Printing(const std::string& parent) : scheduler_(parent) { RemoveOnSignal(scheduler_.folder()); }
  ~Printing() { ForgetOnSignal(scheduler_.folder()); }

  bool Start(std::string& why) {
    if (!scheduler_.Start(why)) return false;
    std::string client = scheduler_.folder() + "/client";
    std::filesystem::create_directories(client + "/home");
    settings_ = {scheduler_.socket(), client, client + "/home"};
    return true;
  }
  print_test::Scheduler& scheduler() { return scheduler_; }
  const PrintSettings& settings() const { return settings_; }

 private:
  print_test::Scheduler scheduler_;
  PrintSettings settings_;
};

class Explorer {
 public:
  explicit Explorer(Options options) : options_(std::move(options)) {}

  int Run() {
    std::vector<Task> tasks;
    if (!Collect(tasks)) return 2;
    if (options_.list) {
      for (const Task& task : tasks) std::printf("%s\n", FormatSequence(task.sequence).c_str());
      return 0;
    }
    fresh_ = options_.seconds > 0 || (options_.firstSeed && tasks.empty());
    if (fresh_) {
      nextSeed_ = options_.firstSeed.value_or(std::random_device{}() * 65536ull + std::random_device{}());
      std::printf("fresh seeds from %llu on\n", static_cast<unsigned long long>(nextSeed_));
    }
    tasks_ = std::move(tasks);
    freshUntil_ = Clock::now() + std::chrono::milliseconds(static_cast<long long>(options_.seconds * 1000));
    mustPlayOne_ = fresh_;
    std::vector<std::unique_ptr<Printing>> printing;
    for (int i = 0; i < options_.workers; ++i) {
      printing.push_back(std::make_unique<Printing>(std::string(ZAVELO_EXPLORE_DIR)));
      std::string why;
      if (!printing.back()->Start(why)) {
        std::printf("explore: no print scheduler: %s\n", why.c_str());
        return 2;
      }
    }
    std::vector<std::thread> workers;
    for (auto& worker : printing) workers.emplace_back([this, &worker] { Work(*worker); });
    for (std::thread& worker : workers) worker.join();
    Report();
    return found_.empty() ? 0 : 1;
  }

 private:
  bool Collect(std::vector<Task>& tasks) {
    for (const std::string& table : options_.tables) {
      std::vector<Case> cases;
      std::string why;
      if (!ReadCases(table, cases, why)) {
        std::printf("explore: %s\n", why.c_str());
        return false;
      }
      for (const Case& c : cases) {
        tasks.push_back({table + ":" + std::to_string(c.line), c.sequence, options_.rounds, false});
      }
    }
    for (std::uint64_t seed : options_.seeds) tasks.push_back(SeedTask(seed));
    for (const std::string& line : options_.plays) {
      std::string why;
      std::optional<Sequence> sequence = ParseSequence(line, why);
      if (!sequence) {
        std::printf("explore: %s: %s\n", why.c_str(), line.c_str());
        return false;
      }
      tasks.push_back({"the sequence given", *sequence, options_.rounds});
    }
    return true;
  }

  // The next task: the listed ones first, then fresh seeds while time lasts.
  std::optional<Task> Next() {
    std::lock_guard lock(mutex_);
    if (taken_ < tasks_.size()) return tasks_[taken_++];
    if (!fresh_ || (!mustPlayOne_ && Clock::now() >= freshUntil_)) return std::nullopt;
    mustPlayOne_ = false;
    return SeedTask(nextSeed_++);
  }

  // A failing sequence is only of use if its line, in a table, plays it
  // again: each one made is read back from its line.
  static Task SeedTask(std::uint64_t seed) {
    Sequence sequence = Generate(seed);
    std::string line = FormatSequence(sequence);
    std::string why;
    std::optional<Sequence> again = ParseSequence(line, why);
    if (!again || FormatSequence(*again) != line) {
      std::printf("explore: the line of seed %llu does not read back (%s):\n  %s\n",
                  static_cast<unsigned long long>(seed), why.c_str(), line.c_str());
      std::exit(2);
    }
    return {"seed " + std::to_string(seed), std::move(*again)};
  }

  Setup SetupFor(Printing& printing) const {
    Bounds bounds;
    bounds.progress = std::chrono::milliseconds(options_.boundMs);
    return {options_.binary, printing.settings(), &printing.scheduler(), bounds};
  }

  void Work(Printing& printing) {
    Setup setup = SetupFor(printing);
    while (std::optional<Task> task = Next()) {
      for (int round = 1; round <= task->rounds; ++round) {
        auto began = Clock::now();
        Trace trace(options_.verbose);
        PlayResult result = Play(task->sequence, setup, trace);
        double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        sequences_ += 1;
        events_ += result.played;
        if (!result.failure) {
          char took[32];
          std::snprintf(took, sizeof took, "%.1f s", seconds);
          Say("ok     " + task->label + (task->rounds > 1 ? " round " + std::to_string(round) : "") + ": " +
              std::to_string(result.played) + " events, " + took +
              (seconds > kSlow ? "; slow, its trace:\n" + Indent(trace.text()) : ""));
          continue;
        }
        Failed(*task, *result.failure, trace, setup);
        break;
      }
    }
  }

  void Failed(const Task& task, const Failure& failure, const Trace& trace, const Setup& setup) {
    std::string where = failure.index >= 0 ? "event " + std::to_string(failure.index + 1) + ", " : "";
    Say("FAILED " + task.label + " at " + where + failure.event + ": " + failure.check + "\n  " +
        FormatSequence(task.sequence) + "\n" + failure.details + TraceOf(trace));
    Found found{task.label, task.sequence, failure, std::nullopt};
    std::optional<std::size_t> claim;
    if (task.shrink && options_.shrinkSeconds > 0) claim = ClaimShrink(task.sequence, failure);
    if (claim) {
      auto until = Clock::now() + std::chrono::milliseconds(static_cast<long long>(options_.shrinkSeconds * 1000));
      int trials = 0;
      Trial trial = [&](const Sequence& candidate) -> std::optional<Failure> {
        for (int attempt = 0; attempt < options_.attempts; ++attempt) {
          ++trials;
          Trace quiet;
          PlayResult again = Play(candidate, setup, quiet);
          if (again.failure) return again.failure;
        }
        return std::nullopt;
      };
      found.shrunk = Shrink(task.sequence, failure, trial, until);
      {
        std::lock_guard lock(mutex_);
        shrunk_[*claim].sequence = found.shrunk;
      }
      Say("shrunk " + task.label + " in " + std::to_string(trials) + " plays to\n  " + FormatSequence(*found.shrunk));
      if (!options_.found.empty() &&
          AppendCase(options_.found, failure.event.substr(0, failure.event.find_first_of("(:")) + ": " + failure.check,
                     *found.shrunk)) {
        Say("added to " + options_.found);
      }
    }
    std::lock_guard lock(mutex_);
    found_.push_back(std::move(found));
  }

  // A failure is shrunk unless a sequence shrunk already, of the same
  // fault, is inside it; its place among the shrunk ones, if it is.
  std::optional<std::size_t> ClaimShrink(const Sequence& sequence, const Failure& failure) {
    std::lock_guard lock(mutex_);
    if (static_cast<int>(shrunk_.size()) >= options_.shrinkAtMost) return std::nullopt;
    for (const Shrunk& earlier : shrunk_) {
      if (SameFault(earlier.failure, failure) && earlier.sequence && Within(sequence, failure, *earlier.sequence)) {
        return std::nullopt;
      }
    }
    shrunk_.push_back({failure, std::nullopt});
    return shrunk_.size() - 1;
  }

  void Report() {
    for (const Found& found : found_) {
      std::printf("failure: %s at %s: %s\n  %s\n", found.label.c_str(), found.failure.event.c_str(),
                  found.failure.check.c_str(),
                  FormatSequence(found.shrunk.value_or(found.sequence)).c_str());
    }
    std::printf("explore: %d sequences run, %d events played, %zu failures found\n", sequences_.load(),
                events_.load(), found_.size());
  }

  // The first failures' traces, what was sent and seen; after those,
  // --play with --verbose gives one.
  std::string TraceOf(const Trace& trace) {
    if (options_.verbose || tracesShown_++ >= kTracesShown) return {};
    return "  trace:\n" + Indent(trace.text());
  }

  static std::string Indent(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      out += "    " + text.substr(at, end - at) + "\n";
      at = end + 1;
    }
    return out;
  }

  void Say(const std::string& text) {
    if (Ending()) return;
    std::lock_guard lock(mutex_);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }

  Options options_;
  std::mutex mutex_;
  std::vector<Task> tasks_;
  std::size_t taken_ = 0;
  bool fresh_ = false;
  std::uint64_t nextSeed_ = 0;
  bool mustPlayOne_ = false;
  Clock::time_point freshUntil_;
  std::atomic<int> sequences_{0};
  std::atomic<int> events_{0};
  std::vector<Found> found_;
  std::atomic<int> tracesShown_{0};
  struct Shrunk {
    Failure failure;
    std::optional<Sequence> sequence;  // once shrunk
  };
  std::vector<Shrunk> shrunk_;
};

}  // namespace
}  // namespace zavelo::explore

int main(int argc, char** argv) {
  // What the explorer starts (tmux, the shell, the program) starts as from
  // a terminal: a signal ignored here, as in a job a script put in the
  // background, would stay ignored in the program, and no break would come.
  for (int signo : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCONT, SIGPIPE}) {
    signal(signo, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  zavelo::explore::EndEverythingOnSignal();
  zavelo::explore::Options options = zavelo::explore::Parse(argc, argv);
  int status = zavelo::explore::Explorer(std::move(options)).Run();
  zavelo::explore::AwaitEnding();
  return status;
}
