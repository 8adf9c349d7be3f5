// The line renderer, for a terminal that cannot move its cursor, on any
// order of writes, line ends, scrolls, clears, frames and replies typed at
// the terminal (which it echoes itself). The screen is written as the
// program writes it: a character at the cursor, a full row going on to the
// next, the rows scrolling up once row 24 is passed. What it sends is plain
// lines: printable characters and CR LF, nothing else. After each frame, the
// last lines the terminal shows since the screen was last cleared are the
// screen's rows down to the cursor's (that one up to the cursor), after no
// more lines than the rows that scrolled away, and a frame with nothing new
// sends nothing.
//
// Input: operations, one after another, each a byte whose low three bits
// choose it, and the bytes it takes:
//   0 text: length, that many characters, written at the cursor
//   1 a line end
//   2 the screen cleared, the cursor at its top left
//   3 a frame
//   4 a reply typed at the terminal: length, that many characters; the
//     terminal echoes it and its line end, the program writes it at the
//     cursor and ends the line
//   5, 6, 7 a frame
// A frame always follows the last.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/linux/line_renderer.h"

namespace zavelo::fuzz {
namespace {

using platform::LineRenderer;
using platform::TextScreen;

constexpr int kLastScrollingRow = 24;  // the program's screen scrolls up past it

class Check {
 public:
  void Run(Bytes& in) {
    while (!in.empty()) {
      switch (in.Next() & 7) {
        case 0: {
          unsigned length = in.Next() % 100;
          for (unsigned i = 0; i < length; ++i) Put(in.Printable());
          break;
        }
        case 1: EndLine(); break;
        case 2:
          screen_.Blank();
          screen_.SetCursor(1, 1);
          cleared_ = true;
          scrolledSinceClear_ = 0;
          break;
        case 4: Reply(in); break;
        default: Frame(); break;
      }
    }
    Frame();
  }

 private:
  void Put(char c) {
    if (screen_.cursorColumn() > TextScreen::kColumns) EndLine();
    screen_.Put(screen_.cursorRow(), screen_.cursorColumn(), c);
    screen_.SetCursor(screen_.cursorRow(), screen_.cursorColumn() + 1);
  }

  void EndLine() {
    int row = screen_.cursorRow();
    if (row >= kLastScrollingRow) {
      screen_.ScrollUp(1, kLastScrollingRow);
      ++scrolledSinceClear_;
      row = kLastScrollingRow;
    } else {
      ++row;
    }
    screen_.SetCursor(row, 1);
  }

  // The program waits for the reply with everything sent; the whole line
  // then comes at once, as a terminal read as lines gives it.
  void Reply(Bytes& in) {
    Frame();
    unsigned room = static_cast<unsigned>(TextScreen::kColumns + 1 - screen_.cursorColumn());
    unsigned length = std::min(in.Next() % 20, room);
    std::string reply;
    for (unsigned i = 0; i < length; ++i) reply += in.Printable();
    paper_.back() += reply;
    paper_.emplace_back();
    for (char c : reply) Put(c);
    renderer_.Echoed(screen_);
    EndLine();
  }

  // The bytes as the terminal prints them, line by line.
  void Print(std::string_view out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(out[i]);
      if (c == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
        paper_.emplace_back();
        ++i;
      } else if (c >= 0x20 && c <= 0x7E) {
        paper_.back() += static_cast<char>(c);
      } else {
        Broken("byte 0x%02X sent to a terminal read as lines", c);
      }
    }
  }

  void Frame() {
    if (cleared_) {
      // A cleared screen starts on a line of its own.
      epochStart_ = paper_.back().empty() ? paper_.size() - 1 : paper_.size();
      cleared_ = false;
    }
    std::string out;
    renderer_.Frame(screen_, out);
    Print(out);
    std::size_t rows = static_cast<std::size_t>(screen_.cursorRow());
    std::size_t lines = paper_.size() - epochStart_;
    // Rows that scrolled away may have gone unsent, never sent twice.
    if (lines < rows || lines > rows + scrolledSinceClear_) {
      Broken("%zu lines since the screen was cleared, with the cursor on row %zu and %zu rows scrolled away", lines,
             rows, scrolledSinceClear_);
    }
    for (std::size_t row = 1; row <= rows; ++row) {
      const std::string& line = paper_[paper_.size() - rows + row - 1];
      std::string_view cells = screen_.Row(static_cast<int>(row));
      if (row == rows) {
        cells = cells.substr(0, static_cast<std::size_t>(screen_.cursorColumn() - 1));
        if (line != cells) {
          Broken("the cursor's row is \"%s\" up to the cursor, the terminal's line \"%s\"",
                 std::string(cells).c_str(), line.c_str());
        }
      } else if (Trimmed(line) != Trimmed(cells)) {
        Broken("row %zu is \"%s\", the terminal's line for it \"%s\"", row, Trimmed(cells).c_str(), line.c_str());
      }
    }
    std::string again;
    renderer_.Frame(screen_, again);
    if (!again.empty()) Broken("a frame with nothing new sent \"%s\"", again.c_str());
  }

  TextScreen screen_;
  LineRenderer renderer_;
  std::vector<std::string> paper_{std::string()};  // the last is the line the terminal is on
  std::size_t epochStart_ = 0;                      // the first line since the last clear
  bool cleared_ = false;
  std::size_t scrolledSinceClear_ = 0;
};

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zavelo::fuzz::Bytes in(data, size);
  zavelo::fuzz::Check check;
  check.Run(in);
  return 0;
}
