// What the fuzz targets share: a broken invariant ends the run with a message
// (libFuzzer keeps the input), hooks that turn the console's stops into an
// exception, and a readable form of keys for the messages.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/hooks.h"
#include "platform/key.h"

namespace zavelo::fuzz {

[[noreturn]] [[gnu::format(printf, 1, 2)]] inline void Broken(const char* format, ...) {
  std::fputs("invariant broken: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

// How line entry stopped.
struct Stop {
  enum class Kind { Break, PastEnd, Printer };
  Kind kind;
};

class ThrowingHooks final : public console::ConsoleHooks {
 public:
  void CheckBreak() override {}
  void BreakStop() override { throw Stop{Stop::Kind::Break}; }
  void InputPastEnd(int) override { throw Stop{Stop::Kind::PastEnd}; }
  void PrinterFailed(platform::PrinterResult) override { throw Stop{Stop::Kind::Printer}; }
};

inline std::string Describe(const std::vector<platform::Key>& keys) {
  std::string text;
  for (platform::Key key : keys) {
    text += "[" + std::to_string(static_cast<int>(key.code)) + ":" + std::to_string(key.value) + "]";
  }
  return text;
}

}  // namespace zavelo::fuzz
