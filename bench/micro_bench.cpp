// The costs on the hot paths: the break check with nothing pending, which
// runs before almost every step of every screen, and decoding keys.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "browser/lifecycle.h"
#include "console/console.h"
#include "platform/key_decoder.h"
#include "platform/scripted/scripted_platform.h"

namespace {

using namespace zavelo;

void BM_CheckBreakNothingPending(benchmark::State& state) {
  platform::ScriptedPlatform platform;
  browser::Lifecycle* lifecycle = nullptr;
  struct Parts {
    explicit Parts(platform::Platform& p) : lifecycle(p, console), console(p, lifecycle) {}
    browser::Lifecycle lifecycle;
    console::Console console;
  } parts(platform);
  lifecycle = &parts.lifecycle;
  for (auto _ : state) {
    lifecycle->CheckBreak();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CheckBreakNothingPending);

// Typing mixed with the sequences of every terminal family.
std::string TypicalInput() {
  std::string chunk = "hello world 12\r\x1b[A\x1b[1~\x1b[4~\x1b[1;5D\x1bOH\x1b[3~\x7f\x1b[[A\x1b[15~";
  std::string input;
  while (input.size() < 64 * 1024) input += chunk;
  return input;
}

void BM_DecodeKeys(benchmark::State& state) {
  std::string input = TypicalInput();
  std::vector<platform::Key> keys;
  keys.reserve(input.size());
  platform::KeyDecoder decoder;
  for (auto _ : state) {
    keys.clear();
    decoder.Feed(reinterpret_cast<const unsigned char*>(input.data()), input.size(), keys);
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

BENCHMARK_MAIN();
