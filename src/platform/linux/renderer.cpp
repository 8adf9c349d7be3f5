#include "platform/linux/renderer.h"

#include <algorithm>
#include <string_view>

namespace zavelo::platform {

namespace {

// The terminal's own default attribute (SGR 0): whatever another program
// or the shell left set must not colour the screen.
constexpr std::string_view kDefaultAttribute = "\x1b[m";
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEraseDisplay = "\x1b[2J";
constexpr std::string_view kEraseToLineEnd = "\x1b[K";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

std::string_view Cells(const std::array<char, TextScreen::kColumns>& row) {
  return {row.data(), row.size()};
}

// The last column, up to limit, that is not blank; 0 for a blank row.
int LastNonBlank(std::string_view row, int limit) {
  for (int column = limit; column >= 1; --column) {
    if (row[column - 1] != ' ') return column;
  }
  return 0;
}

}  // namespace

void Renderer::SetNotice(std::string_view notice) {
  std::array<char, TextScreen::kColumns> text;
  text.fill(' ');
  notice = notice.substr(0, text.size());
  std::copy(notice.begin(), notice.end(), text.begin());
  bool has = !notice.empty();
  if (has == hasNotice_ && text == notice_) return;
  notice_ = text;
  hasNotice_ = has;
  noticeChanged_ = true;
}

std::string_view Renderer::Wanted(const TextScreen& screen, int row) const {
  return row == 1 && hasNotice_ ? Cells(notice_) : screen.Row(row);
}

void Renderer::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  redrawAll_ = true;
}

int Renderer::visibleRows() const { return std::min(rows_, TextScreen::kRows); }
int Renderer::visibleColumns() const { return std::min(columns_, TextScreen::kColumns); }

void Renderer::Frame(TextScreen& screen, std::string& out) {
  bool clear = redrawAll_ || screen.clears() != clears_;
  std::array<bool, TextScreen::kRows> changedRows{};
  bool changed = clear;
  for (int row = 1; row <= visibleRows(); ++row) {
    bool touched = screen.touched(row) || (row == 1 && noticeChanged_);
    changedRows[row - 1] = clear || (touched && RowChanged(screen, row));
    changed = changed || changedRows[row - 1];
  }
  // The cursor is hidden while the screen changes under it, unless it stays
  // in view throughout, as while a reply is typed.
  bool hide = changed && cursorShown_ && (screen.hiddenSinceShown() || !screen.cursorVisible());
  if (hide) {
    out += kHideCursor;
    cursorShown_ = false;
  }
  if (clear) {
    ClearAll(out);
    clears_ = screen.clears();
  }
  for (int row = 1; row <= visibleRows(); ++row) {
    if (changedRows[row - 1]) DrawRow(screen, row, out);
  }
  noticeChanged_ = false;
  PlaceCursor(screen, out);
  if (screen.cursorVisible() != cursorShown_) {
    out += screen.cursorVisible() ? kShowCursor : kHideCursor;
    cursorShown_ = screen.cursorVisible();
  }
  screen.MarkShown();
}

// Every clear is made, and everything after it drawn, in the default
// attribute: a clear comes first, and again after a stop and a resize, when
// the terminal may have been left in another.
void Renderer::ClearAll(std::string& out) {
  out += kDefaultAttribute;
  out += kHome;
  out += kEraseDisplay;
  for (auto& row : shown_) row.fill(' ');
  row_ = 1;
  column_ = 1;
  redrawAll_ = false;
}

bool Renderer::RowChanged(const TextScreen& screen, int row) const {
  return Wanted(screen, row).substr(0, visibleColumns()) != Cells(shown_[row - 1]).substr(0, visibleColumns());
}

void Renderer::DrawRow(const TextScreen& screen, int row, std::string& out) {
  std::string_view want = Wanted(screen, row);
  auto& shown = shown_[row - 1];
  int last = LastNonBlank(want, visibleColumns());
  for (int column = 1; column <= last; ++column) {
    char c = want[column - 1];
    if (shown[column - 1] == c) continue;
    MoveTo(screen, row, column, out);
    out += c;
    shown[column - 1] = c;
    ++column_;
  }
  int shownLast = LastNonBlank(Cells(shown), visibleColumns());
  if (shownLast > last) {
    int from = last + 1;
    while (shown[from - 1] == ' ') ++from;  // erase from the first cell that shows something
    MoveTo(screen, row, from, out);
    out += kEraseToLineEnd;
    std::fill(shown.begin() + from - 1, shown.end(), ' ');
  }
}

// The cheapest way there: nothing, CR, backspaces, CR and line feeds, the
// cells on the way written again, or an absolute move. Past the terminal's last column the
// cursor waits to wrap, so only CR or an absolute move is sure there. Line
// feeds never scroll: no row drawn is below the terminal's last.
void Renderer::MoveTo(const TextScreen& screen, int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  bool known = row_ >= 1 && column_ <= columns_;
  int absolute = 4 + Digits(row) + Digits(column);
  if (known && row == row_ && column == 1) {
    out += '\r';
  } else if (known && row == row_ && column < column_ && column_ - column < absolute) {
    out.append(static_cast<std::size_t>(column_ - column), '\b');
  } else if (known && row > row_ && column == 1 && 1 + row - row_ <= absolute) {
    out += '\r';
    out.append(static_cast<std::size_t>(row - row_), '\n');
  } else if (known && row == row_ && column > column_ && column - column_ < absolute) {
    out += Wanted(screen, row).substr(column_ - 1, column - column_);
  } else if (known && row == row_ + 1 && column - 1 + 2 < absolute) {
    out += "\r\n";
    out += Wanted(screen, row).substr(0, column - 1);
  } else {
    out += "\x1b[";
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, column);
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

void Renderer::PlaceCursor(const TextScreen& screen, std::string& out) {
  int row = std::clamp(screen.cursorRow(), 1, visibleRows());
  int column = std::clamp(screen.cursorColumn(), 1, visibleColumns());
  MoveTo(screen, row, column, out);
}

}  // namespace zavelo::platform
