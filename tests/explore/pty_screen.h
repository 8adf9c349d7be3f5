// The pty seat's terminal: what the program's output makes of a screen the
// size of the pty, as a terminal shows it: text past the last column wraps
// onto the next row, a line feed on the last row scrolls, the cursor is
// kept on the screen, and a resize keeps what is shown at the top left.
// It is fed the output as it comes, so that each part is drawn at the size
// the terminal had then. Sequences it does not know are passed over whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zavelo::explore {

class PtyScreen {
 public:
  PtyScreen(int rows, int columns);

  void Feed(std::string_view bytes);
  void Resize(int rows, int columns);

  std::string Row(int row) const;  // 1-based, trailing blanks removed
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool keypadTransmit() const { return applicationCursorKeys_ || applicationKeypad_; }
  int bells() const { return bells_; }

 private:
  void Print(char c);
  void LineFeed();
  // The sequence from its ESC; false while it is not whole yet.
  bool Sequence(std::string_view sequence, std::size_t& length);
  void Csi(const std::string& params, char final);

  int rows_;
  int columns_;
  std::vector<std::string> grid_;
  std::string partial_;  // the start of a sequence the next output finishes
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  bool applicationCursorKeys_ = false;
  bool applicationKeypad_ = false;
  int bells_ = 0;
};

}  // namespace zavelo::explore
