// What the printing tests share: the program on a terminal of its own, the
// keys they press, and the print helpers left running.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "expected_screens.h"
#include "pty_run.h"

namespace zavelo::print_test {

using Clock = std::chrono::steady_clock;
using e2e::Describe;
using e2e::ExpectTerminalGivenBack;
using e2e::PtyProcess;
using e2e::Replay;
using e2e::ShowsText;
using e2e::TempDir;
using e2e::WaitForPrompt;

inline constexpr std::string_view kCtrlP = "\x10";
inline constexpr std::string_view kCtrlBackslash = "\x1c";

// Sets an environment variable for one test's program, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline std::string HelperPath() {
  return e2e::BuildDir() + "/stage/libexec/zavelo/zavelo-print";
}

// Helpers running from this build, found by their executable.
inline std::vector<pid_t> HelperProcesses() {
  std::vector<pid_t> running;
  std::error_code ignored;
  std::string helper = std::filesystem::weakly_canonical(HelperPath(), ignored);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", error);
    if (!error && exe == helper) running.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return running;
}

inline int RunningHelpers() { return static_cast<int>(HelperProcesses().size()); }

inline bool NoHelperRunning() {
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (RunningHelpers() > 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The program waits for a reply with text on the screen.
inline bool WaitedAt(const std::string& out, const std::string& text) {
  return e2e::WaitsForKey(out) && ShowsText(out, text);
}

// A recipe's first page as it was written, from its golden screen: its rows
// down to its prompt, the prompt's ended on a row of its own unless the
// reply follows it.
inline std::string Written(int recipe) {
  expected::Rows page = expected::Page(recipe, 1);
  int replyRow = expected::ReplyRow(page, recipe, 1);
  std::string text = expected::Lines(page, replyRow);
  if (replyRow == expected::PromptRow(page)) text += page.at(replyRow - 1);
  return text;
}

inline std::string FirstPrompt(int recipe) {
  expected::Rows page = expected::Page(recipe, 1);
  return page.at(expected::PromptRow(page) - 1);
}

// The program on its own terminal; its standard error is a file, and so is
// its standard output when stdoutToFile says so ("out").
struct Session {
  explicit Session(const std::string& program = e2e::Binary(), bool stdoutToFile = false)
      : program({program}, {.stdoutFile = stdoutToFile ? dir.File("out") : std::string(),
                            .stderrFile = dir.File("err")}) {}

  void AtMenu() { ASSERT_TRUE(WaitForPrompt(program, "Your Selection > ?")) << Replay(program.output()).Row(17); }
  void AtPrompt(const std::string& text) { ASSERT_TRUE(WaitForPrompt(program, text)) << program.output(); }
  void Wait(const std::string& text) {
    ASSERT_TRUE(program.ReadUntil([&](const std::string& out) { return ShowsText(out, text); })) << text;
  }
  // The key that ends a stop is dropped if it comes too soon: sent until the end.
  std::optional<int> EndWithKeys() {
    std::optional<int> status;
    for (int i = 0; i < 100 && !(status = program.WaitForExit(std::chrono::milliseconds(50))); ++i) {
      program.Send("x");
    }
    return status;
  }

  TempDir dir;
  PtyProcess program;
};

}  // namespace zavelo::print_test
