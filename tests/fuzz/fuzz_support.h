// What the fuzz targets share: a broken invariant ends the run with a message
// (libFuzzer keeps the input), hooks that turn the console's stops into an
// exception, and a readable form of keys for the messages.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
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

// The fuzzer's input read as a stream of choices; past its end every choice
// is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }
  // 1 to n.
  int Upto(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)) + 1; }
  char Printable() { return static_cast<char>(0x20 + Next() % 95); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A row as a terminal shows it, without the blanks that end it.
inline std::string Trimmed(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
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
