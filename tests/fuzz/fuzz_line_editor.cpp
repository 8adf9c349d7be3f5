// The line editor on any keys a terminal can send, from any place on the
// screen. After every key: the line is within its length, the cursor within
// the line, the screen shows exactly the line's echo where the editor says it
// stands (blanks everywhere else, the screen cursor on the editor's cursor),
// and the key did what the key table says it does: the editor is compared
// with a model of the line written from that table (the text, the cursor,
// the mode and the beeps).
//
// Input: byte 0 chooses the row entry starts on (1 to 24), byte 1 the column
// (1 to 80); the rest are the terminal's bytes, decoded into keys.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor.h"
#include "console/screen_writer.h"
#include "fuzz_support.h"
#include "platform/key_decoder.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/text_screen.h"

namespace zavelo::fuzz {
namespace {

using console::LineEditor;
using console::Position;
using console::PrinterEcho;
using console::ScreenWriter;
using platform::Key;
using platform::KeyCode;
using platform::TextScreen;

constexpr std::size_t kMax = LineEditor::kMaxLength;

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A word is a run of letters and digits.
bool IsWordStart(const std::string& line, std::size_t i) {
  return i < line.size() && IsWordChar(line[i]) && (i == 0 || !IsWordChar(line[i - 1]));
}

// The line as the key table says each key leaves it, written from that table
// and not from the editor's steps: the text, the cursor (an index into it,
// from 0 to its length), the mode, and how many times the editor has beeped.
struct Model {
  std::string line;
  std::size_t cursor = 0;
  bool insert = false;
  int beeps = 0;

  // A character replaces the one under the cursor (overwrite) or goes in
  // before it (insert), and the cursor passes it; one that would make the
  // line longer than 255 is refused with a beep.
  bool Type(char c) {
    std::size_t replaced = !insert && cursor < line.size() ? 1 : 0;
    std::string typed = line.substr(0, cursor) + c + line.substr(cursor + replaced);
    if (typed.size() > kMax) {
      ++beeps;
      return false;
    }
    line = typed;
    ++cursor;
    return true;
  }

  void Erase(std::size_t at) {
    if (at < line.size()) line.erase(at, 1);
  }

  // The moving keys, Esc and Ctrl+End set overwrite mode again.
  void MoveTo(std::size_t to) {
    cursor = to;
    insert = false;
  }

  std::size_t PreviousWord() const {
    std::size_t to = 0;
    for (std::size_t i = 0; i < cursor; ++i) {
      if (IsWordStart(line, i)) to = i;
    }
    return to;
  }

  std::size_t NextWord() const {
    for (std::size_t i = cursor + 1; i < line.size(); ++i) {
      if (IsWordStart(line, i)) return i;
    }
    return line.size();
  }

  void Apply(Key key) {
    switch (key.code) {
      case KeyCode::Char: Type(static_cast<char>(key.value)); break;
      case KeyCode::Tab:  // blanks up to the next multiple of 8
        for (std::size_t blanks = 8 - cursor % 8; blanks > 0 && Type(' '); --blanks) {
        }
        break;
      case KeyCode::Backspace:  // left of the cursor; at the start, under it
        if (cursor > 0) {
          Erase(--cursor);
        } else {
          Erase(0);
        }
        break;
      case KeyCode::Delete: Erase(cursor); break;
      case KeyCode::Insert: insert = !insert; break;
      case KeyCode::Esc:
        line.clear();
        MoveTo(0);
        break;
      case KeyCode::CtrlEnd:
        line.resize(cursor);
        MoveTo(cursor);
        break;
      case KeyCode::Left: MoveTo(cursor > 0 ? cursor - 1 : 0); break;
      case KeyCode::Right:  // at the end it types a blank
        if (cursor < line.size()) {
          MoveTo(cursor + 1);
        } else {
          MoveTo(cursor);
          Type(' ');
        }
        break;
      case KeyCode::Home: MoveTo(0); break;
      case KeyCode::End: MoveTo(line.size()); break;
      case KeyCode::CtrlLeft: MoveTo(PreviousWord()); break;
      case KeyCode::CtrlRight: MoveTo(NextWord()); break;
      case KeyCode::Up:
      case KeyCode::Down:
      case KeyCode::PageUp:
      case KeyCode::PageDown:
      case KeyCode::Alt:
      case KeyCode::NonAscii: ++beeps; break;
      default: break;  // Enter, Ctrl+C, F1 to F12, other control characters
    }
  }
};

bool SamePlace(Position a, Position b) { return a.row == b.row && a.column == b.column; }

void Check(const LineEditor& editor, const Model& model, const platform::ScriptedPlatform& platform,
           const TextScreen& cells, std::size_t keyIndex, Key key) {
  const std::string& line = editor.line();
  auto fail = [&](const char* what) {
    Broken("after key %zu [%d:%u]: %s (line %zu long \"%s\", cursor %zu; expected \"%s\", cursor %zu)",
           keyIndex, static_cast<int>(key.code), key.value, what, line.size(), line.c_str(),
           editor.cursor(), model.line.c_str(), model.cursor);
  };
  if (line.size() > kMax) fail("the line is longer than 255");
  if (editor.cursor() > line.size()) fail("the cursor is past the end of the line");
  for (char c : line) {
    if (c < 0x20 || c > 0x7E) fail("the line holds a character that is not printable ASCII");
  }
  if (line != model.line) fail("the line is not what the keys make of it");
  if (editor.cursor() != model.cursor) fail("the cursor is not where the keys put it");
  if (editor.insertMode() != model.insert) fail("the wrong mode");
  if (platform.beeps() != model.beeps) fail("the wrong number of beeps");

  // The screen as it must be: blanks, and the line's echo where the editor
  // says each character stands.
  if (editor.PositionOf(0).row < 1) fail("the echo's start has scrolled off the screen");
  char echo[TextScreen::kRows][TextScreen::kColumns];
  std::memset(echo, ' ', sizeof echo);
  for (std::size_t i = 0; i < line.size(); ++i) {
    Position p = editor.PositionOf(i);
    if (p.row < 1 || p.row > ScreenWriter::kLastScrollingRow || p.column < 1 || p.column > TextScreen::kColumns) {
      Broken("after key %zu: character %zu of the line stands at row %d column %d, off the echo's rows",
             keyIndex, i, p.row, p.column);
    }
    echo[p.row - 1][p.column - 1] = line[i];
  }
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    std::string_view shown = cells.Row(row);
    if (std::memcmp(shown.data(), echo[row - 1], TextScreen::kColumns) == 0) continue;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      auto c = static_cast<unsigned char>(shown[column - 1]);
      char want = echo[row - 1][column - 1];
      if (c < 0x20 || c > 0x7E) Broken("after key %zu: cell row %d column %d holds 0x%02X", keyIndex, row, column, c);
      if (c != want) {
        Broken("after key %zu: row %d column %d shows '%c', the echo there is '%c'", keyIndex, row, column, c, want);
      }
    }
  }

  // The screen cursor: on the character under the editor's cursor, or right
  // after the last one (column 81 when that one filled its row).
  Position there = editor.PositionOf(editor.cursor());
  if (editor.cursor() == line.size() && !line.empty()) {
    Position last = editor.PositionOf(line.size() - 1);
    there = {last.row, last.column + 1};
  }
  Position shown{cells.cursorRow(), cells.cursorColumn()};
  if (!SamePlace(shown, there)) {
    Broken("after key %zu: the screen cursor is at row %d column %d, the editor's at row %d column %d", keyIndex,
           shown.row, shown.column, there.row, there.column);
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  if (size < 2) return 0;
  int row = 1 + data[0] % ScreenWriter::kLastScrollingRow;
  int column = 1 + data[1] % TextScreen::kColumns;

  std::vector<Key> keys;
  zavelo::platform::KeyDecoder decoder;
  decoder.Feed(data + 2, size - 2, keys);
  decoder.EscTimeout(keys);

  zavelo::platform::ScriptedPlatform platform;
  ThrowingHooks hooks;
  PrinterEcho printer(platform, hooks);
  ScreenWriter writer(platform, printer);
  writer.SetCursor({row, column});
  LineEditor editor(writer);
  Model model;
  const TextScreen& cells = platform.Screen();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    editor.Apply(keys[i]);  // Entered and CtrlC: the same line goes on
    model.Apply(keys[i]);
    Check(editor, model, platform, cells, i, keys[i]);
  }
  return 0;
}
