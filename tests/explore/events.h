// The explorer's vocabulary: the events a sequence is made of, the keys a
// burst presses (the bytes a terminal sends for each, and what the program's
// twin is given for it), and the text form of both, which the case tables
// and the command line use:
//
//   keys("12"<Left><Enter>) size:70x20 keys(<C-z>) bg fg
//
// A burst is written in one go, as a terminal sends the keys of one paste or
// of fast typing; its text runs are quoted, its other keys named in <>.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavelo::explore {

// What a named key is to the program.
enum class KeyKind {
  Key,      // a key line entry or the keyboard watcher reads
  Suspend,  // the terminal's suspend key: the job stops, nothing is read
  NotAKey,  // a terminal's report or a paste marker: dropped whole
};

struct NamedKey {
  std::string_view name;
  std::string_view bytes;
  KeyKind kind = KeyKind::Key;
};

// Every named key, with the bytes tmux sends for it to a program that has
// keypad-transmit mode on.
const std::vector<NamedKey>& NamedKeys();
const NamedKey* FindKey(std::string_view name);

// One item of a burst: a printable character, or a named key.
struct KeyItem {
  char c = 0;                     // the character, when named is null
  const NamedKey* named = nullptr;

  std::string bytes() const;
  bool suspends() const { return named != nullptr && named->kind == KeyKind::Suspend; }
};

using Burst = std::vector<KeyItem>;

// Parses a burst's inside, as in keys(...); false if it is not one.
bool ParseBurst(std::string_view text, Burst& burst);
std::string FormatBurst(const Burst& burst);
Burst Text(std::string_view text);
Burst Named(std::string_view name);

enum class EventKind {
  Keys,       // keys(...): a burst; ahead(...): one typed ahead
  Fg,         // fg, typed at the shell
  Bg,         // bg, typed at the shell
  BgLine,     // bg, and a command line typed after it in the same write
  ShellLine,  // a command line typed at the shell while the program is stopped or in the background
  Tstp,       // kill -TSTP
  Ttin,       // kill -TTIN
  Ttou,       // kill -TTOU
  Stop,       // kill -STOP
  Cont,       // kill -CONT
  Interrupt,  // kill -INT: the break key
  Winch,      // kill -WINCH, count times
  Size,       // the terminal resized
  Terminate,  // an ending signal: kill -TERM, -HUP or -QUIT
  SchedulerStop,      // the print scheduler stopped (SIGSTOP)
  SchedulerContinue,  // ... and continued after a delay
  SchedulerKill,      // the print scheduler killed while a job is open
  SchedulerReject,    // the default queue set to reject jobs while one is open
  Stall,      // the terminal stops reading the program's output
  Release,    // ... and reads it again
  Wait,       // time passes
  HangUp,     // the terminal goes: the pane killed, or the pty's other end closed
};

struct Event {
  EventKind kind = EventKind::Keys;
  Burst burst{};  // Keys
  int a = 0;      // Winch: count; Size: columns; Terminate: signal; SchedulerContinue, Wait: ms
  int b = 0;      // Size: rows
  // Keys written ahead(...): sent at once after the event before them (an
  // fg, a continue, a resize, a wait, or the start), before the program is
  // quiet again; after any other, or first when nothing may come ahead,
  // like keys(...).
  bool ahead = false;
};

std::optional<Event> ParseEvent(std::string_view text);
std::string FormatEvent(const Event& event);
// The events of a text, separated by blanks; none if any does not parse,
// with the one that did not in bad.
std::optional<std::vector<Event>> ParseEvents(std::string_view text, std::string* bad = nullptr);
std::string FormatEvents(const std::vector<Event>& events);

std::string BurstBytes(const Burst& burst);
bool Suspends(const Burst& burst);

}  // namespace zavelo::explore
