// The program on a pseudo-terminal of the explorer's own, as on a terminal
// that can stop reading its output and read it again; the screen is what
// the program's output makes of a terminal the pty's size.
#pragma once

#include <string>

#include "pty_process.h"
#include "pty_screen.h"
#include "seat.h"

namespace zavelo::explore {

class PtySeat final : public Seat {
 public:
  PtySeat(const std::string& binary, const PrintSettings& printing);

  bool Start(std::string& why, const std::string& typedAhead) override;
  View Look() override;
  Activity Program() override;
  bool InputPending() override;
  void Send(const std::string& bytes) override;
  void Signal(int signo) override;
  void Resize(int columns, int rows) override;
  void Stall(bool stalled) override;
  void HangUp() override { program_.HangUp(); }
  std::optional<int> Status() override;
  std::string ModesDiffer(bool ownEnd) override;

 private:
  void ReadOutput();
  void FeedScreen();

  testing::PtyProcess program_;
  int columns_ = 80;
  int rows_ = 25;
  PtyScreen screen_{25, 80};
  std::size_t fed_ = 0;  // of the output, what the screen has been given
  bool echoed_ = false;  // keys were sent while the terminal echoed them
  std::string terminal_;  // the program's side of the terminal
};

}  // namespace zavelo::explore
