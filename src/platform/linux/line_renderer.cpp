#include "platform/linux/line_renderer.h"

#include <algorithm>

namespace zavelo::platform {

namespace {

int LastNonBlank(const TextScreen& screen, int row) {
  std::string_view cells = screen.Row(row);
  std::size_t last = cells.find_last_not_of(' ');
  // One past the zero-based index is the 1-based column; a blank row gives 0, so Frame sends only
  // its line end.
  return last == std::string_view::npos ? 0 : static_cast<int>(last) + 1;
}

}  // namespace

void LineRenderer::Frame(const TextScreen& screen, std::string& out) {
  if (screen.clears() != clears_) {
    clears_ = screen.clears();
    scrolls_ = screen.scrolls();
    Finish(out);
    row_ = 1;
    column_ = 1;
  }
  // Rows that scrolled away were sent before they went. If the row being
  // sent went too, the rest of it is gone: the top row now there starts on
  // a line of its own, from its first cell.
  int scrolled = static_cast<int>(screen.scrolls() - scrolls_);
  scrolls_ = screen.scrolls();
  if (scrolled >= row_) {
    Finish(out);
    row_ = 1;
    column_ = 1;
  } else if (scrolled > 0) {
    row_ -= scrolled;
  }
  if (row_ > screen.cursorRow()) return;  // the cursor has not reached what is unsent
  for (; row_ < screen.cursorRow(); ++row_, column_ = 1) {
    for (int last = LastNonBlank(screen, row_); column_ <= last; ++column_) out += screen.At(row_, column_);
    out += "\r\n";
    atLineStart_ = true;
  }
  for (; column_ < screen.cursorColumn(); ++column_) {
    out += screen.At(row_, column_);
    atLineStart_ = false;
  }
}

void LineRenderer::Echoed(const TextScreen& screen) {
  // With the cursor on the last row, the position stays there.
  row_ = std::min(screen.cursorRow() + 1, TextScreen::kRows);
  column_ = 1;
  atLineStart_ = true;
}

void LineRenderer::Finish(std::string& out) {
  if (atLineStart_) return;
  out += "\r\n";
  atLineStart_ = true;
}

}  // namespace zavelo::platform
