#include "events.h"

#include <signal.h>

#include <charconv>

namespace zavelo::explore {

using platform::KeyCode;

namespace {

constexpr Key K(KeyCode code, std::uint8_t value = 0) { return Key{code, value}; }
constexpr Key Control(std::uint8_t byte) { return platform::ControlKey(byte); }

struct SignalName {
  std::string_view name;
  int signo;
};
constexpr SignalName kEndingSignals[] = {{"term", SIGTERM}, {"hup", SIGHUP}, {"quit", SIGQUIT}};

struct PlainEvent {
  std::string_view name;
  EventKind kind;
};
constexpr PlainEvent kPlainEvents[] = {
    {"fg", EventKind::Fg},         {"bg", EventKind::Bg},
    {"tstp", EventKind::Tstp},     {"ttin", EventKind::Ttin},
    {"ttou", EventKind::Ttou},     {"stop", EventKind::Stop},
    {"cont", EventKind::Cont},     {"int", EventKind::Interrupt},
    {"sched-stop", EventKind::SchedulerStop},
    {"stall", EventKind::Stall},   {"release", EventKind::Release},
};

struct NumberedEvent {
  std::string_view prefix;
  EventKind kind;
};
constexpr NumberedEvent kNumberedEvents[] = {
    {"winch:", EventKind::Winch},
    {"sched-cont:", EventKind::SchedulerContinue},
    {"wait:", EventKind::Wait},
};

bool Number(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = {
      {"Enter", "\r", K(KeyCode::Enter)},
      {"BS", "\x7f", K(KeyCode::Backspace)},
      {"Del", "\x1b[3~", K(KeyCode::Delete)},
      {"Esc", "\x1b", K(KeyCode::Esc)},
      {"C-End", "\x1b[1;5F", K(KeyCode::CtrlEnd)},
      {"Left", "\x1bOD", K(KeyCode::Left)},
      {"Right", "\x1bOC", K(KeyCode::Right)},
      {"Up", "\x1bOA", K(KeyCode::Up)},
      {"Down", "\x1bOB", K(KeyCode::Down)},
      {"Home", "\x1b[1~", K(KeyCode::Home)},
      {"End", "\x1b[4~", K(KeyCode::End)},
      {"C-Left", "\x1b[1;5D", K(KeyCode::CtrlLeft)},
      {"C-Right", "\x1b[1;5C", K(KeyCode::CtrlRight)},
      {"Tab", "\t", K(KeyCode::Tab)},
      {"Ins", "\x1b[2~", K(KeyCode::Insert)},
      {"PgUp", "\x1b[5~", K(KeyCode::PageUp)},
      {"PgDn", "\x1b[6~", K(KeyCode::PageDown)},
      {"F1", "\x1bOP", K(KeyCode::Function, 1)},
      {"F2", "\x1bOQ", K(KeyCode::Function, 2)},
      {"F4", "\x1bOS", K(KeyCode::Function, 4)},
      {"F5", "\x1b[15~", K(KeyCode::Function, 5)},
      {"F9", "\x1b[20~", K(KeyCode::Function, 9)},
      {"F12", "\x1b[24~", K(KeyCode::Function, 12)},
      {"M-a", "\x1b" "a", K(KeyCode::Alt, 'a')},
      {"M-q", "\x1b" "q", K(KeyCode::Alt, 'q')},
      {"M-7", "\x1b" "7", K(KeyCode::Alt, '7')},
      {"C-a", "\x01", Control(0x01)},
      {"C-e", "\x05", Control(0x05)},
      {"C-g", "\x07", Control(0x07)},
      {"C-k", "\x0b", Control(0x0b)},
      {"C-q", "\x11", Control(0x11)},
      {"C-u", "\x15", Control(0x15)},
      {"C-w", "\x17", Control(0x17)},
      {"C-]", "\x1d", Control(0x1d)},
      {"C-s", "\x13", K(KeyCode::Pause)},
      {"C-p", "\x10", K(KeyCode::PrintEcho)},
      {"C-\\", "\x1c", K(KeyCode::Break)},
      {"C-c", "\x03", Control(platform::kCtrlC)},
      {"C-z", "\x1a", std::nullopt, KeyEffect::Suspend},
      // What terminals send that is not a key: reports and paste markers.
      {"focus-in", "\x1b[I", std::nullopt},
      {"focus-out", "\x1b[O", std::nullopt},
      {"mode-report", "\x1b[?2004;1$y", std::nullopt},
      {"da-reply", "\x1b[?62;22c", std::nullopt},
      {"mouse", "\x1b[<0;12;5M", std::nullopt},
      {"osc-reply", "\x1b]11;rgb:0000/0000/0000\x1b\\", std::nullopt},
      {"paste", "\x1b[200~", std::nullopt},
      {"/paste", "\x1b[201~", std::nullopt},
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

std::optional<Key> KeyItem::twin() const {
  if (named != nullptr) return named->twin;
  return platform::CharKey(c);
}

bool ParseBurst(std::string_view text, Burst& burst) {
  burst.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        if (text[i] < 0x20 || text[i] > 0x7e) return false;
        burst.push_back({text[i]});
      }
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

Burst Named(std::string_view name) { return {KeyItem{0, FindKey(name)}}; }

std::optional<Event> ParseEvent(std::string_view text) {
  Event event;
  if (text.starts_with("keys(") && text.ends_with(")")) {
    event.kind = EventKind::Keys;
    if (!ParseBurst(text.substr(5, text.size() - 6), event.burst)) return std::nullopt;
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
    if (event.a < 2 || event.b < 2) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

std::string FormatEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::Keys: return "keys(" + FormatBurst(event.burst) + ")";
    case EventKind::Winch: return "winch:" + std::to_string(event.a);
    case EventKind::SchedulerContinue: return "sched-cont:" + std::to_string(event.a);
    case EventKind::Wait: return "wait:" + std::to_string(event.a);
    case EventKind::Size: return "size:" + std::to_string(event.a) + "x" + std::to_string(event.b);
    case EventKind::Terminate:
      for (const SignalName& signal : kEndingSignals) {
        if (signal.signo == event.a) return std::string(signal.name);
      }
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

std::string FormatEvents(const std::vector<Event>& events) {
  std::string text;
  for (const Event& event : events) {
    if (!text.empty()) text += ' ';
    text += FormatEvent(event);
  }
  return text;
}

std::vector<Key> TwinKeys(const Burst& burst) {
  std::vector<Key> keys;
  for (const KeyItem& item : burst) {
    if (std::optional<Key> key = item.twin()) keys.push_back(*key);
  }
  return keys;
}

std::string BurstBytes(const Burst& burst) {
  std::string bytes;
  for (const KeyItem& item : burst) bytes += item.bytes();
  return bytes;
}

bool Suspends(const Burst& burst) {
  for (const KeyItem& item : burst) {
    if (item.suspends()) return true;
  }
  return false;
}

}  // namespace zavelo::explore
