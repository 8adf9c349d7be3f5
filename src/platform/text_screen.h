// The text screen, "the screen": 25 rows of 80 character cells and a cursor,
// the memory the terminal is drawn from. Platform::Screen() gives it, the
// console's ScreenWriter writes it, and the platform shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zavelo::platform {

// Told whenever the cursor moves to another row, so that a scripted user can
// press a key the moment a line has been written.
class RowObserver {
 public:
  virtual void RowChanged() = 0;

 protected:
  ~RowObserver() = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  TextScreen() { BlankRows(1, kRows); }

  // Rows and columns count from 1. Column kColumns + 1 means the row is full.
  char At(int row, int column) const { return cells_[row - 1][column - 1]; }
  std::string_view Row(int row) const { return {cells_[row - 1].data(), kColumns}; }
  void Put(int row, int column, char c) {
    cells_[row - 1][column - 1] = c;
    Touch(row);
  }

  void Blank() {
    BlankRows(1, kRows);
    ++clears_;
  }
  // Moves rows top + 1 .. bottom up by one and blanks row bottom.
  void ScrollUp(int top, int bottom);

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void SetCursor(int row, int column) {
    bool rowChanged = row != cursorRow_;
    cursorRow_ = row;
    cursorColumn_ = column;
    if (rowChanged && observer_ != nullptr) observer_->RowChanged();
  }
  void SetObserver(RowObserver* observer) { observer_ = observer; }

  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    if (!visible) hiddenSinceShown_ = true;
  }

  // What the display needs to draw only what changed: how many clears and
  // scrolls there have been, which rows were written, and whether the cursor
  // was hidden, since it last drew.
  std::uint32_t clears() const { return clears_; }
  std::uint32_t scrolls() const { return scrolls_; }
  bool touched(int row) const { return (touched_ >> row & 1) != 0; }
  bool hiddenSinceShown() const { return hiddenSinceShown_; }
  void MarkShown() {
    hiddenSinceShown_ = false;
    touched_ = 0;
  }

 private:
  void Touch(int row) { touched_ |= std::uint32_t{1} << row; }
  void BlankRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
      cells_[row - 1].fill(' ');
      Touch(row);
    }
  }

  std::array<std::array<char, kColumns>, kRows> cells_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  // The cursor is hidden except while line entry waits for a key.
  bool cursorVisible_ = false;
  bool hiddenSinceShown_ = true;
  std::uint32_t clears_ = 0;
  std::uint32_t scrolls_ = 0;
  std::uint32_t touched_ = 0;  // bit n: row n
  RowObserver* observer_ = nullptr;
};

inline void TextScreen::ScrollUp(int top, int bottom) {
  for (int row = top; row < bottom; ++row) {
    cells_[row - 1] = cells_[row];
    Touch(row);
  }
  BlankRows(bottom, bottom);
  ++scrolls_;
}

}  // namespace zavelo::platform
