// The program run by an interactive bash in a tmux pane of 80x25, as a user
// runs it: the shell's job control stops, continues and resumes it. The
// pane's output is also kept in a file, to tell whether anything was drawn.
#pragma once

#include <string>

#include "e2e.h"
#include "seat.h"

namespace zavelo::explore {

class ShellSeat final : public Seat {
 public:
  ShellSeat(std::string binary, PrintSettings printing);
  ~ShellSeat() override;

  bool Start(std::string& why, const std::string& typedAhead) override;
  View Look() override;
  Activity Program() override;
  bool InputPending() override;
  void Send(const std::string& bytes) override;
  void Signal(int signo) override;
  void Resize(int columns, int rows) override;
  void Stall(bool) override {}
  void HangUp() override;
  std::optional<int> Status() override;

  bool HasShell() const override { return true; }
  bool ShellHasTerminal() override;
  int Prompts() override;
  void Type(const std::string& command, const std::string& typedAhead = "") override;
  std::string ShellModesDiffer() override;
  std::string Attributed() override;

 private:
  int StatusLines() const;
  std::size_t CountBells();
  bool AwaitFile(const std::string& name) const;

  std::string binary_;
  PrintSettings printing_;
  e2e::ShellPane shell_;
  int tty_ = -1;
  pid_t bash_ = -1;
  pid_t program_ = -1;
  int promptsAtStart_ = 0;
  int modesAsked_ = 0;
  std::size_t counted_ = 0;  // bytes of the pane's output looked at for bells
  int bells_ = 0;            // the bells among them since the program started
};

}  // namespace zavelo::explore
