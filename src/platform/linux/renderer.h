// Draws the text screen on a terminal with plain VT100 sequences, from the
// top-left corner, in the terminal's default attribute, sending only what
// differs from what the terminal already shows. Never lets the terminal wrap
// or scroll by itself; trailing blanks are not sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace zavelo::platform {

class Renderer {
 public:
  // The terminal's size; cells beyond it are not drawn. Everything is drawn
  // again at the next frame.
  void Resize(int rows, int columns);
  // The terminal's content is unknown (it was given away for a while):
  // everything is drawn again at the next frame.
  void Invalidate() { redrawAll_ = true; }
  // A line shown on the top row instead of the screen's own, such as why the
  // terminal is too small; empty for none.
  void SetNotice(std::string_view notice);

  // Appends to out the bytes that bring the terminal up to date.
  void Frame(TextScreen& screen, std::string& out);

  // Where the terminal's cursor is after the last frame.
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

 private:
  void ClearAll(std::string& out);
  // What the terminal should show on row: the screen's row, or the notice.
  std::string_view Wanted(const TextScreen& screen, int row) const;
  bool RowChanged(const TextScreen& screen, int row) const;
  void DrawRow(const TextScreen& screen, int row, std::string& out);
  void MoveTo(const TextScreen& screen, int row, int column, std::string& out);
  void PlaceCursor(const TextScreen& screen, std::string& out);
  int visibleRows() const;
  int visibleColumns() const;

  std::array<std::array<char, TextScreen::kColumns>, TextScreen::kRows> shown_{};
  int rows_ = TextScreen::kRows;
  int columns_ = TextScreen::kColumns;
  int row_ = 0;  // the terminal's cursor; 0 while unknown
  int column_ = 0;
  bool cursorShown_ = true;
  bool redrawAll_ = false;
  std::array<char, TextScreen::kColumns> notice_{};
  bool hasNotice_ = false;
  bool noticeChanged_ = false;
  std::uint32_t clears_ = 0;
};

}  // namespace zavelo::platform
