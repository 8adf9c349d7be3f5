// What the end-to-end tests share: where the program and the expected files
// are, and a pane running the program as a shell would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_pane.h"

namespace zavelo::e2e {

// The build whose programs are tested; ZAVELO_BUILD_DIR picks another one
// (the sanitizer build), where ZAVELO_SANITIZED says so.
inline std::string BuildDir() {
  const char* chosen = std::getenv("ZAVELO_BUILD_DIR");
  return chosen != nullptr ? chosen : ZAVELO_DEFAULT_BUILD_DIR;
}
inline bool Sanitized() { return std::getenv("ZAVELO_SANITIZED") != nullptr; }

inline std::string Binary() { return BuildDir() + "/zavelo"; }
// A variant built for the tests, such as one with another printer device.
inline std::string Variant(const std::string& name) { return BuildDir() + "/tests/" + name; }

inline std::string Expected(const std::string& name) {
  return ReadFile(std::string(ZAVELO_E2E_DIR) + "/expected/" + name);
}

inline std::string Quote(const std::string& word) { return "'" + word + "'"; }

// The program in a pane of its own, run by in_pane.sh.
struct ProgramPane {
  explicit ProgramPane(int columns = 80, int rows = 25)
      : pane(Quote(std::string(ZAVELO_E2E_DIR) + "/in_pane.sh") + " " + Quote(dir.path()) + " " +
                 Quote(Binary()),
             columns, rows) {}

  // Waits for the end; the status as the shell saw it (128 + n for signal n),
  // or -1 if the program did not end.
  int Status() {
    bool ended = pane.WaitFor([&](const Rows&) { return Ended(); });
    EXPECT_TRUE(ended) << "the program did not end:\n" << pane.Dump();
    return ended ? std::stoi(dir.Read("status")) : -1;
  }
  bool Ended() const { return !dir.Read("status").empty(); }
  // The wait for the key that ends a stop drops keys typed in its first
  // moment; the key is pressed again until the program ends.
  void PressUntilEnded(const std::string& key) {
    pane.WaitFor([&](const Rows&) {
      if (!Ended()) pane.Keys({key});
      return Ended();
    });
  }
  bool TerminalAsFound() const { return dir.Read("stty.before") == dir.Read("stty.after"); }

  TempDir dir;
  TmuxPane pane;
};

// An interactive shell with job control in a pane, as a user has one; its
// prompt is "$ ".
struct ShellPane {
  ShellPane() : pane("env PS1='$ ' bash --norc --noprofile -i") {
    EXPECT_TRUE(pane.WaitFor([](const Rows& rows) { return !rows.empty() && rows[0] == "$"; })) << pane.Dump();
  }

  // Types a command line and ENTER.
  void Run(const std::string& line) {
    pane.Text(line);
    pane.Keys({"Enter"});
  }
  bool Shows(const std::string& text, std::chrono::milliseconds deadline = std::chrono::seconds(5)) const {
    return pane.WaitFor(
        [&](const Rows& rows) {
          for (const std::string& row : rows) {
            if (row.find(text) != std::string::npos) return true;
          }
          return false;
        },
        deadline);
  }
  // The processes the shell runs, by id.
  std::vector<int> Children() const {
    std::istringstream ids(ReadFile("/proc/" + std::to_string(pane.pid()) + "/task/" +
                                    std::to_string(pane.pid()) + "/children"));
    std::vector<int> children;
    for (int id; ids >> id;) children.push_back(id);
    return children;
  }

  TempDir dir;
  TmuxPane pane;
};

}  // namespace zavelo::e2e
