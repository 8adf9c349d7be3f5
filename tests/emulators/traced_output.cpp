#include "traced_output.h"

#include <cstdio>
#include <map>

namespace zavelo::emulators {

namespace {

// A dump line: " | 00010  1b 5b 31 37 3b 32 30 48  .... |": the offset,
// then up to sixteen bytes in two groups of eight, then the same as text.
constexpr std::string_view kDumpStart = " | ";
constexpr std::size_t kFirstByte = 10;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendDumpLine(std::string_view line, std::string& out) {
  for (std::size_t i = 0; i < 16; ++i) {
    std::size_t at = kFirstByte + 3 * i + (i >= 8 ? 1 : 0);
    if (at + 1 >= line.size()) return;
    int high = HexDigit(line[at]);
    int low = HexDigit(line[at + 1]);
    if (high < 0 || low < 0) return;
    out += static_cast<char>(high * 16 + low);
  }
}

// Whether the line starts or resumes the call: "write(1, ..." (after the
// process id where there is one) or "<... write resumed>".
bool Is(std::string_view line, std::string_view call) {
  std::string start = std::string(call) + "(";
  std::size_t at = line.find(start);
  if (at != std::string_view::npos && (at == 0 || line[at - 1] == ' ')) return true;
  return line.find("<... " + std::string(call) + " resumed>") != std::string_view::npos;
}

// Whether the call on this line writes to a terminal: strace -y shows its
// descriptor as 3</dev/pts/5>. A call cut in two names its descriptor only
// in its first part, which is remembered by the thread's id.
bool ToTerminal(std::string_view line) {
  std::size_t open = line.find('(');
  if (open == std::string_view::npos) return false;
  std::string_view rest = line.substr(open + 1);
  std::size_t name = rest.find('<');
  std::size_t comma = rest.find(',');
  if (name == std::string_view::npos || name > comma) return false;
  std::string_view path = rest.substr(name + 1);
  return path.substr(0, 9) == "/dev/pts/" || path.substr(0, 8) == "/dev/tty";
}

// Which call a dump that follows this line belongs to: with several threads
// a call may be cut in two ("<unfinished ...>", then "resumed"), and its
// data is dumped after the second part.
std::string* DumpTarget(std::string_view line, TracedBytes& bytes, std::map<std::string, bool>& unfinished) {
  std::string thread(line.substr(0, line.find(' ')));
  bool resumed = line.find("resumed>") != std::string_view::npos;
  if (Is(line, "write") || Is(line, "writev")) {
    bool terminal = resumed ? unfinished[thread] : ToTerminal(line);
    if (line.find("<unfinished ...>") != std::string_view::npos) unfinished[thread] = terminal;
    return terminal ? &bytes.written : nullptr;
  }
  if (Is(line, "read")) return &bytes.read;
  return nullptr;
}

}  // namespace

TracedBytes ReadTrace(std::string_view trace) {
  TracedBytes bytes;
  std::string* target = nullptr;
  std::map<std::string, bool> unfinished;
  for (std::size_t start = 0;;) {
    std::size_t end = trace.find('\n', start);
    if (end == std::string_view::npos) return bytes;
    std::string_view line = trace.substr(start, end - start);
    if (line.substr(0, kDumpStart.size()) == kDumpStart) {
      if (target != nullptr) AppendDumpLine(line, *target);
    } else {
      target = DumpTarget(line, bytes, unfinished);
    }
    start = end + 1;
  }
}

std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02x>", c);
      text += hex;
    }
  }
  return text;
}

}  // namespace zavelo::emulators
