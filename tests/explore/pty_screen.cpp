/*
 * Turns a stream of output bytes into a grid of characters and a cursor. Feed walks the bytes,
 * sending text to Print and escape sequences to Sequence, which hands those starting with ESC [ to
 * Csi. Cursor positions are 1-based while grid_ is indexed from 0, and each row stays exactly
 * columns_ long, which the unchecked indexing relies on.
 */
#include "pty_screen.h"

#include <algorithm>

namespace zavelo::explore {

PtyScreen::PtyScreen(int rows, int columns)
    : rows_(rows), columns_(columns), grid_(static_cast<std::size_t>(rows), std::string(columns, ' ')) {}

void PtyScreen::Feed(std::string_view bytes) {
  // Output may be cut anywhere: "ESC [3" in one call and ";5H" in the next are joined here and
  // read as one sequence.
  std::string text = partial_ + std::string(bytes);
  partial_.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\x1b': {
        std::size_t length = 0;
        if (!Sequence(std::string_view(text).substr(i), length)) {
          partial_ = text.substr(i);
          return;
        }
        // The loop's own ++i steps over the last byte: a sequence of 4 bytes moves i by 3 here.
        i += length - 1;
        break;
      }
      case '\r': column_ = 1; pendingWrap_ = false; break;
      case '\n': LineFeed(); break;
      case '\b': column_ = std::max(column_ - 1, 1); pendingWrap_ = false; break;
      case '\a': ++bells_; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) Print(c);
    }
  }
}

void PtyScreen::Resize(int rows, int columns) {
  // Kept rows get the new width first; rows added below are made at that width. Fewer rows drops
  // those at the bottom.
  for (std::string& row : grid_) row.resize(static_cast<std::size_t>(columns), ' ');
  grid_.resize(static_cast<std::size_t>(rows), std::string(columns, ' '));
  rows_ = rows;
  columns_ = columns;
  row_ = std::min(row_, rows_);
  column_ = std::min(column_, columns_);
  pendingWrap_ = false;
}

std::string PtyScreen::Row(int row) const {
  if (row < 1 || row > rows_) return {};
  const std::string& text = grid_[static_cast<std::size_t>(row - 1)];
  // For a blank row the search gives npos, and npos + 1 is 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void PtyScreen::Print(char c) {
  // A character in the last column leaves the cursor there, and the wrap happens only when another
  // is printed. So 80 characters and then CR LF on an 80-column screen move down one row, not two.
  if (pendingWrap_) {
    column_ = 1;
    LineFeed();
  }
  grid_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
  if (column_ == columns_) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void PtyScreen::LineFeed() {
  pendingWrap_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  grid_.erase(grid_.begin());
  grid_.push_back(std::string(columns_, ' '));
}

bool PtyScreen::Sequence(std::string_view sequence, std::size_t& length) {
  if (sequence.size() < 2) return false;
  if (sequence[1] != '[') {
    if (sequence[1] == '=') applicationKeypad_ = true;
    if (sequence[1] == '>') applicationKeypad_ = false;
    length = 2;
    return true;
  }
  std::size_t end = 2;
  while (end < sequence.size() && !(sequence[end] >= 0x40 && sequence[end] <= 0x7e)) ++end;
  // Nothing has been applied yet, so reading the sequence again once it is whole does not act
  // twice.
  if (end >= sequence.size()) return false;
  Csi(std::string(sequence.substr(2, end - 2)), sequence[end]);
  length = end + 1;
  return true;
}

void PtyScreen::Csi(const std::string& params, char final) {
  pendingWrap_ = false;
  if (params == "?25" && (final == 'l' || final == 'h')) {
    cursorVisible_ = final == 'h';
  } else if (params == "?1" && (final == 'l' || final == 'h')) {
    applicationCursorKeys_ = final == 'h';
  } else if (final == 'H' && params.find_first_not_of("0123456789;") == std::string::npos) {
    std::size_t semi = params.find(';');
    // A missing number counts as 1: "5" gives row 5, column 1, and ";7" row 1, column 7. On 25x80,
    // "30;90" is clamped to 25, 80.
    int row = params.empty() || semi == 0 ? 1 : std::stoi(params);
    int column = semi == std::string::npos || semi + 1 == params.size() ? 1 : std::stoi(params.substr(semi + 1));
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
  } else if (final == 'J' && params == "2") {
    for (std::string& row : grid_) row.assign(static_cast<std::size_t>(columns_), ' ');
  } else if (final == 'K' && params.empty()) {
    // Blanks from the cursor to the row's end, keeping its length: at column 78 of 80, 3 cells.
    grid_[static_cast<std::size_t>(row_ - 1)].replace(static_cast<std::size_t>(column_ - 1), std::string::npos,
                                                      static_cast<std::size_t>(columns_ - column_ + 1), ' ');
  }
}

}  // namespace zavelo::explore
