// The renderer, on any order of changes to the screen, resizes, notices and
// redraws. The bytes of each frame, played to a terminal of that size (the
// tests' emulator, which notes any byte it does not expect, text that would
// wrap and a line feed that would scroll), must give back the screen cut to
// the terminal's size, the notice on the top row, and the cursor where it is
// and as visible as it is; a frame with nothing changed since the last sends
// nothing. After a resize or a redraw the terminal's content is unknown: the
// emulator is left showing something else, in another attribute.
//
// Input: operations, one after another. Each is a byte whose low three bits
// choose it and whose bit 3 asks for a frame after it, and the bytes it
// takes:
//   0 text: row, column, length, that many characters
//   1 the screen blanked
//   2 rows scrolled up: top, bottom
//   3 the cursor placed: row, column
//   4 the cursor shown or hidden: one byte
//   5 the terminal resized: rows, columns
//   6 the terminal's content lost (redraw)
//   7 a notice on the top row: length, that many characters (0: none)
// A frame always follows the last.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/linux/renderer.h"
#include "vt_emulator.h"

namespace zavelo::fuzz {
namespace {

using platform::Renderer;
using platform::TextScreen;
using testing::VtEmulator;

class Check {
 public:
  Check() : terminal_(std::make_unique<VtEmulator>(rows_, columns_)) {}

  void Run(Bytes& in) {
    Resize(in.Upto(40), in.Upto(120));
    while (!in.empty()) {
      unsigned op = in.Next();
      Apply(op & 7, in);
      if (op & 8) Frame();
    }
    Frame();
  }

 private:
  void Apply(unsigned op, Bytes& in) {
    switch (op) {
      case 0: {
        int row = in.Upto(TextScreen::kRows);
        int column = in.Upto(TextScreen::kColumns);
        int length = static_cast<int>(in.Next() % 128);
        for (int i = 0; i < length && column <= TextScreen::kColumns; ++i) screen_.Put(row, column++, in.Printable());
        break;
      }
      case 1: screen_.Blank(); break;
      case 2: {
        int top = in.Upto(TextScreen::kRows);
        int bottom = std::max(top, in.Upto(TextScreen::kRows));
        screen_.ScrollUp(top, bottom);
        break;
      }
      case 3: {
        int row = in.Upto(TextScreen::kRows);
        screen_.SetCursor(row, in.Upto(TextScreen::kColumns + 1));
        break;
      }
      case 4: screen_.SetCursorVisible(in.Next() & 1); break;
      case 5: Resize(in.Upto(40), in.Upto(120)); break;
      case 6:
        renderer_.Invalidate();
        Scribble();
        break;
      default: {
        int length = static_cast<int>(in.Next() % 100);
        notice_.clear();
        for (int i = 0; i < length; ++i) notice_ += in.Printable();
        renderer_.SetNotice(notice_);
        break;
      }
    }
  }

  // The terminal takes its new size; what it shows then is its own affair.
  void Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    bool shown = terminal_->cursorVisible();
    terminal_ = std::make_unique<VtEmulator>(rows, columns);
    if (!shown) terminal_->Feed("\x1b[?25l");
    renderer_.Resize(rows, columns);
    Scribble();
  }

  // Something else drew on the terminal, in another attribute, and left the
  // cursor somewhere.
  void Scribble() {
    std::string other = "\x1b[7m";
    for (int row = 1; row <= rows_; ++row) {
      other += "\x1b[" + std::to_string(row) + ";1H" + std::string(static_cast<std::size_t>(columns_), '#');
    }
    other += "\x1b[" + std::to_string((rows_ + 1) / 2) + ";" + std::to_string((columns_ + 1) / 2) + "H";
    terminal_->Feed(other);
    terminal_->faults.clear();
  }

  void Frame() {
    std::string out;
    renderer_.Frame(screen_, out);
    terminal_->Feed(out);
    if (!terminal_->faults.empty()) Broken("on a %dx%d terminal: %s", columns_, rows_, terminal_->faults.front().c_str());
    int shownRows = std::min(rows_, TextScreen::kRows);
    int shownColumns = std::min(columns_, TextScreen::kColumns);
    for (int row = 1; row <= rows_; ++row) {
      std::string want;
      if (row <= shownRows) {
        std::string_view cells = row == 1 && !notice_.empty() ? std::string_view(notice_) : screen_.Row(row);
        want = Trimmed(cells.substr(0, std::min<std::size_t>(cells.size(), static_cast<std::size_t>(shownColumns))));
      }
      if (terminal_->Row(row) != want) {
        Broken("on a %dx%d terminal row %d shows \"%s\", not \"%s\"", columns_, rows_, row,
               terminal_->Row(row).c_str(), want.c_str());
      }
    }
    int row = std::min(screen_.cursorRow(), shownRows);
    int column = std::min(screen_.cursorColumn(), shownColumns);
    if (terminal_->row() != row || terminal_->column() != column) {
      Broken("on a %dx%d terminal the cursor is at %d,%d, not %d,%d", columns_, rows_, terminal_->row(),
             terminal_->column(), row, column);
    }
    if (terminal_->cursorVisible() != screen_.cursorVisible()) {
      Broken("the cursor is %s, the screen's is not", terminal_->cursorVisible() ? "shown" : "hidden");
    }
    std::string again;
    renderer_.Frame(screen_, again);
    if (!again.empty()) Broken("a frame with nothing changed sent %zu bytes", again.size());
  }

  TextScreen screen_;
  Renderer renderer_;
  int rows_ = TextScreen::kRows;
  int columns_ = TextScreen::kColumns;
  std::unique_ptr<VtEmulator> terminal_;
  std::string notice_;
};

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zavelo::fuzz::Bytes in(data, size);
  zavelo::fuzz::Check check;
  check.Run(in);
  return 0;
}
