// A private X server for the emulator tests: Xvfb on the first free display,
// which it picks itself (-displayfd), and which only clients holding its
// random cookie may use: the terminals on it run as whoever runs the tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "tmux_pane.h"

namespace zavelo::emulators {

class XServer {
 public:
  XServer();

  // DISPLAY and XAUTHORITY for its clients.
  std::vector<std::string> ClientEnvironment() const;
  // Xvfb's own messages, for failure reports.
  std::string Log() const { return dir_.Read("xvfb.log"); }

 private:
  e2e::TempDir dir_;
  std::unique_ptr<ChildProcess> xvfb_;
  std::string display_;
};

// The one server the whole test binary shares, started on first use.
XServer& SharedXServer();

}  // namespace zavelo::emulators
