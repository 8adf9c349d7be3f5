// Line entry from redirected standard input, on any bytes: lines are read
// until the input stops them. The lines read must be as many as the line
// ends before the first Ctrl+C (a CR, or an LF not right after a CR); with a
// Ctrl+C the stop is the break, without one the end of input. Each line is
// at most 255 characters of printable ASCII, exactly what its bytes type
// (Esc erases, Backspace deletes the last, Tab types blanks up to the next
// multiple of 8, other control bytes and NUL do nothing), and the beeps are
// one per character refused: one per UTF-8 sequence, one per character that
// would make a full line longer.
//
// Input: the bytes of standard input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "fuzz_support.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::fuzz {
namespace {

constexpr std::size_t kMax = 255;

struct Expected {
  std::vector<std::string> lines;
  Stop::Kind stop = Stop::Kind::PastEnd;
  int beeps = 0;
};

// The line ends before the first Ctrl+C.
std::size_t LineEnds(const std::string& input) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < input.size() && input[i] != '\x03'; ++i) {
    if (input[i] == '\r' || (input[i] == '\n' && (i == 0 || input[i - 1] != '\r'))) ++count;
  }
  return count;
}

// The number of continuation bytes a UTF-8 lead byte takes; 0 for a byte that
// is a refused character on its own.
int Continuations(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// The typing as a user would see it: redirected input has no cursor keys,
// so the cursor is always at the end of the line.
Expected Type(const std::string& input) {
  Expected expected;
  std::string line;
  int continuations = 0;
  auto type = [&](char c) {
    if (line.size() == kMax) {
      ++expected.beeps;
      return false;
    }
    line += c;
    return true;
  };
  for (std::size_t i = 0; i < input.size(); ++i) {
    auto byte = static_cast<unsigned char>(input[i]);
    if (byte >= 0x80) {
      if (continuations > 0 && byte <= 0xBF) {
        --continuations;
      } else {
        ++expected.beeps;
        continuations = Continuations(byte);
      }
      continue;
    }
    continuations = 0;
    if (byte == 0x03) {
      expected.stop = Stop::Kind::Break;
      return expected;
    }
    if (byte == '\r' || (byte == '\n' && (i == 0 || input[i - 1] != '\r'))) {
      expected.lines.push_back(line);
      line.clear();
    } else if (byte == 0x08 || byte == 0x7F) {
      if (!line.empty()) line.pop_back();
    } else if (byte == 0x1B) {
      line.clear();
    } else if (byte == '\t') {
      while (type(' ') && line.size() % 8 != 0) {
      }
    } else if (byte >= 0x20) {
      type(static_cast<char>(byte));
    }
  }
  return expected;
}

const char* Name(Stop::Kind kind) {
  switch (kind) {
    case Stop::Kind::Break: return "the break";
    case Stop::Kind::PastEnd: return "the end of input";
    case Stop::Kind::Printer: return "a printer failure";
  }
  return "?";
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  std::string input(reinterpret_cast<const char*>(data), size);

  zavelo::platform::ScriptedPlatform platform(zavelo::platform::ScriptedOptions{.stdinIsConsole = false});
  platform.SetStdin(input);
  ThrowingHooks hooks;
  zavelo::console::Console console(platform, hooks);
  std::vector<std::string> lines;
  Stop::Kind stop = Stop::Kind::Printer;  // the loop ends only by a stop
  try {
    for (;;) {
      std::string reply;
      console.ReadLine("", reply);
      lines.push_back(reply);
    }
  } catch (const Stop& stopped) {
    stop = stopped.kind;
  }

  std::size_t lineEnds = LineEnds(input);
  if (lines.size() != lineEnds) Broken("%zu lines read, %zu line ends before any Ctrl+C", lines.size(), lineEnds);
  bool ctrlC = input.find('\x03') != std::string::npos;
  Stop::Kind expectedStop = ctrlC ? Stop::Kind::Break : Stop::Kind::PastEnd;
  if (stop != expectedStop) Broken("stopped by %s, not %s", Name(stop), Name(expectedStop));
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].size() > kMax) Broken("line %zu is %zu characters long", n + 1, lines[n].size());
    for (char c : lines[n]) {
      if (c < 0x20 || c > 0x7E) Broken("line %zu holds 0x%02X", n + 1, static_cast<unsigned char>(c));
    }
  }

  Expected expected = Type(input);
  if (expected.stop != expectedStop || expected.lines.size() != lineEnds) Broken("the fuzz target's own model is wrong");
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n] != expected.lines[n]) {
      Broken("line %zu is \"%s\", its bytes type \"%s\"", n + 1, lines[n].c_str(), expected.lines[n].c_str());
    }
  }
  if (platform.beeps() != expected.beeps) Broken("%d beeps, %d characters refused", platform.beeps(), expected.beeps);

  const zavelo::platform::TextScreen& cells = platform.Screen();
  for (int row = 1; row <= zavelo::platform::TextScreen::kRows; ++row) {
    for (char c : cells.Row(row)) {
      if (c < 0x20 || c > 0x7E) Broken("row %d of the screen holds 0x%02X", row, static_cast<unsigned char>(c));
    }
  }
  return 0;
}
