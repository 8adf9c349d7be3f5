/*
 * Translates between the text form of events and key bursts and their in-memory form, in both
 * directions. ParseEvents cuts a line into words, ParseEvent matches each word against the tables
 * below, and ParseBurst reads what stands inside keys(...) or ahead(...). The Format functions go
 * the other way through the same tables, so a name changed or added there is read and written
 * alike. Named keys live in one static table that burst items point into, and BurstBytes turns
 * such a burst into what a terminal sends.
 */
#include "events.h"

#include <signal.h>

#include <charconv>

namespace zavelo::explore {

namespace {

struct SignalName {
  std::string_view name;
  int signo;
};
// The names share one kind, Terminate; the signal number travels in the event's a, and FormatEvent
// looks it up here to find the name again.
constexpr SignalName kEndingSignals[] = {{"term", SIGTERM}, {"hup", SIGHUP}, {"quit", SIGQUIT}};

struct PlainEvent {
  std::string_view name;
  EventKind kind;
};
// Events that are a bare word with no value. FormatEvent finds by kind what its switch does not
// handle, so a new kind without a value needs a row here, or it is written as "?", which does not
// parse.
constexpr PlainEvent kPlainEvents[] = {
    {"fg", EventKind::Fg},         {"bg", EventKind::Bg},
    {"bg-line", EventKind::BgLine}, {"shell-line", EventKind::ShellLine},
    {"tstp", EventKind::Tstp},     {"ttin", EventKind::Ttin},
    {"ttou", EventKind::Ttou},     {"stop", EventKind::Stop},
    {"cont", EventKind::Cont},     {"int", EventKind::Interrupt},
    {"sched-stop", EventKind::SchedulerStop},
    {"sched-kill", EventKind::SchedulerKill}, {"sched-reject", EventKind::SchedulerReject},
    {"stall", EventKind::Stall},   {"release", EventKind::Release},
    {"hang-up", EventKind::HangUp},
};

struct NumberedEvent {
  std::string_view prefix;
  EventKind kind;
};
// Events written as a prefix and one number, such as wait:500. This table serves parsing only:
// FormatEvent spells the same prefixes itself, and the two must agree.
constexpr NumberedEvent kNumberedEvents[] = {
    {"winch:", EventKind::Winch},
    {"sched-cont:", EventKind::SchedulerContinue},
    {"wait:", EventKind::Wait},
};

// Takes the whole text or nothing: from_chars stops at the first character that is no digit, so
// "3x" leaves end short of the end and fails. Empty text, a leading blank or plus, a number too
// large for int and a negative one fail too.
bool Number(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

// Built on the first call and never changed afterwards, which KeyItem relies on: it keeps pointers
// to these entries. Some byte strings are split in two literals because a hex escape takes in
// every hex digit after it: unsplit, the "a" of M-a would become part of the escape.
const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = {
      {"Enter", "\r"},
      {"BS", "\x7f"},
      {"Del", "\x1b[3~"},
      {"Esc", "\x1b"},
      {"C-End", "\x1b[1;5F"},
      {"Left", "\x1bOD"},
      {"Right", "\x1bOC"},
      {"Up", "\x1bOA"},
      {"Down", "\x1bOB"},
      {"Home", "\x1b[1~"},
      {"End", "\x1b[4~"},
      {"C-Left", "\x1b[1;5D"},
      {"C-Right", "\x1b[1;5C"},
      {"Tab", "\t"},
      {"Ins", "\x1b[2~"},
      {"PgUp", "\x1b[5~"},
      {"PgDn", "\x1b[6~"},
      {"F1", "\x1bOP"},
      {"F2", "\x1bOQ"},
      {"F4", "\x1bOS"},
      {"F5", "\x1b[15~"},
      {"F9", "\x1b[20~"},
      {"F12", "\x1b[24~"},
      {"M-a", "\x1b" "a"},
      {"M-q", "\x1b" "q"},
      {"M-7", "\x1b" "7"},
      {"C-a", "\x01"},
      {"C-e", "\x05"},
      {"C-g", "\x07"},
      {"C-k", "\x0b"},
      {"C-q", "\x11"},
      {"C-u", "\x15"},
      {"C-w", "\x17"},
      {"C-]", "\x1d"},
      {"C-s", "\x13"},
      {"C-p", "\x10"},
      {"C-\\", "\x1c"},
      {"C-c", "\x03"},
      {"C-z", "\x1a", KeyKind::Suspend},
      // What terminals send that is not a key: reports and paste markers.
      {"focus-in", "\x1b[I", KeyKind::NotAKey},
      {"focus-out", "\x1b[O", KeyKind::NotAKey},
      {"mode-report", "\x1b[?2004;1$y", KeyKind::NotAKey},
      {"da-reply", "\x1b[?62;22c", KeyKind::NotAKey},
      {"mouse", "\x1b[<0;12;5M", KeyKind::NotAKey},
      {"osc-reply", "\x1b]11;rgb:0000/0000/0000\x1b\\", KeyKind::NotAKey},
      {"paste", "\x1b[200~", KeyKind::NotAKey},
      {"/paste", "\x1b[201~", KeyKind::NotAKey},
  };
  return keys;
}

const NamedKey* FindKey(std::string_view name) {
  for (const NamedKey& key : NamedKeys()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

std::string KeyItem::bytes() const { return named != nullptr ? std::string(named->bytes) : std::string(1, c); }

// Empty text is a valid, empty burst. On false, burst may hold the items read before the error, so
// callers must not use it.
bool ParseBurst(std::string_view text, Burst& burst) {
  burst.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // A backslash makes the next character literal, so \" puts a quote in the run instead of
        // ending it.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        // Printable ASCII only. Bytes above 0x7f fail whether char is signed (negative, so below
        // 0x20) or unsigned (above 0x7e).
        if (text[i] < 0x20 || text[i] > 0x7e) return false;
        burst.push_back({text[i]});
      }
      // The text ended before the closing quote.
      if (i >= text.size()) return false;
      ++i;
    } else if (text[i] == '<') {
      std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) return false;
      const NamedKey* key = FindKey(text.substr(i + 1, close - i - 1));
      if (key == nullptr) return false;
      burst.push_back({0, key});
      i = close + 1;
    } else {
      return false;
    }
  }
  return true;
}

// Neighbouring characters share one quoted run, which a named key closes: 1, 2, Left, Enter gives
// "12"<Left><Enter>. Quote and backslash are escaped because ParseBurst would otherwise take them
// as syntax.
std::string FormatBurst(const Burst& burst) {
  std::string text;
  bool inText = false;
  for (const KeyItem& item : burst) {
    if (item.named == nullptr) {
      if (!inText) text += '"';
      inText = true;
      if (item.c == '"' || item.c == '\\') text += '\\';
      text += item.c;
      continue;
    }
    if (inText) text += '"';
    inText = false;
    text += "<" + std::string(item.named->name) + ">";
  }
  if (inText) text += '"';
  return text;
}

Burst Text(std::string_view text) {
  Burst burst;
  for (char c : text) burst.push_back({c});
  return burst;
}

// The name must be in the table: for another, FindKey gives null and the item would count as the
// character 0.
Burst Named(std::string_view name) { return {KeyItem{0, FindKey(name)}}; }

// Tries the forms in turn. Once a prefix has matched, a bad value fails at once, as no later form
// could fit.
std::optional<Event> ParseEvent(std::string_view text) {
  Event event;
  for (std::string_view form : {"keys(", "ahead("}) {
    if (!text.starts_with(form) || !text.ends_with(")")) continue;
    event.kind = EventKind::Keys;
    event.ahead = form == "ahead(";
    if (!ParseBurst(text.substr(form.size(), text.size() - form.size() - 1), event.burst)) return std::nullopt;
    return event;
  }
  for (const PlainEvent& plain : kPlainEvents) {
    if (text == plain.name) return Event{plain.kind};
  }
  for (const SignalName& signal : kEndingSignals) {
    if (text == signal.name) return Event{EventKind::Terminate, {}, signal.signo};
  }
  for (const NumberedEvent& numbered : kNumberedEvents) {
    if (!text.starts_with(numbered.prefix)) continue;
    event.kind = numbered.kind;
    if (!Number(text.substr(numbered.prefix.size()), event.a)) return std::nullopt;
    return event;
  }
  if (text.starts_with("size:")) {
    std::string_view size = text.substr(5);
    std::size_t x = size.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    event.kind = EventKind::Size;
    if (!Number(size.substr(0, x), event.a) || !Number(size.substr(x + 1), event.b)) return std::nullopt;
    // Smaller than two columns or rows is refused: size:1x24 does not parse.
    if (event.a < 2 || event.b < 2) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

std::string FormatEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::Keys: return (event.ahead ? "ahead(" : "keys(") + FormatBurst(event.burst) + ")";
    case EventKind::Winch: return "winch:" + std::to_string(event.a);
    case EventKind::SchedulerContinue: return "sched-cont:" + std::to_string(event.a);
    case EventKind::Wait: return "wait:" + std::to_string(event.a);
    case EventKind::Size: return "size:" + std::to_string(event.a) + "x" + std::to_string(event.b);
    case EventKind::Terminate:
      for (const SignalName& signal : kEndingSignals) {
        if (signal.signo == event.a) return std::string(signal.name);
      }
      // A signal that is not in the table is written as term.
      return "term";
    default: break;
  }
  for (const PlainEvent& plain : kPlainEvents) {
    if (plain.kind == event.kind) return std::string(plain.name);
  }
  return "?";
}

// Blanks separate events, except inside a burst's quotes.
std::optional<std::vector<Event>> ParseEvents(std::string_view text, std::string* bad) {
  std::vector<Event> events;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool quoted = false;
    while (end < text.size() && (quoted || (text[end] != ' ' && text[end] != '\t'))) {
      // An escaped character is skipped so that an escaped quote does not end the quoted part.
      // Outside quotes a backslash is ordinary, as in <C-\>. The jump by two can pass the end of
      // the text, hence the min where the word is cut.
      if (text[end] == '\\' && quoted) {
        end += 2;
        continue;
      }
      if (text[end] == '"') quoted = !quoted;
      ++end;
    }
    std::string_view word = text.substr(i, std::min(end, text.size()) - i);
    std::optional<Event> event = ParseEvent(word);
    if (!event) {
      if (bad != nullptr) *bad = std::string(word);
      return std::nullopt;
    }
    events.push_back(*event);
    i = end;
  }
  return events;
}

// One blank between events, so that ParseEvents can split the text again.
std::string FormatEvents(const std::vector<Event>& events) {
  std::string text;
  for (const Event& event : events) {
    if (!text.empty()) text += ' ';
    text += FormatEvent(event);
  }
  return text;
}

std::string BurstBytes(const Burst& burst) {
  std::string bytes;
  for (const KeyItem& item : burst) bytes += item.bytes();
  return bytes;
}

// True wherever in the burst the suspend key stands, not just at its end.
bool Suspends(const Burst& burst) {
  for (const KeyItem& item : burst) {
    if (item.suspends()) return true;
  }
  return false;
}

}  // namespace zavelo::explore
