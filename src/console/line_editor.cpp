/*
 * Edits one line of at most kMaxLength characters and keeps its echo on the screen in step. Apply
 * takes a key at a time and changes the text through Type and Erase, which repaint the part that
 * changed, or moves only the cursor through MoveTo. Screen positions are worked out from where
 * entry began plus an index, so the line can run over several rows and follow a scroll. Enter and
 * Ctrl+C change nothing here; their outcome leaves the next step to the caller.
 */
#include "console/line_editor.h"

#include "platform/text_screen.h"

namespace zavelo::console {

using platform::Key;
using platform::KeyCode;

namespace {

constexpr int kColumns = platform::TextScreen::kColumns;
constexpr std::size_t kTabStop = 8;

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// The start position and the scroll count are taken together, because Start() later subtracts the
// scrolls made since this moment.
LineEditor::LineEditor(ScreenWriter& writer)
    : writer_(writer), start_(writer.cursor()), scrollsAtStart_(writer.scrolls()) {
  writer_.BeginEntry(line_, start_.column);
}

LineEditor::Outcome LineEditor::Apply(Key key) {
  switch (key.code) {
    case KeyCode::Enter:
      return Outcome::Entered;
    case KeyCode::Control:
      if (key.value == platform::kCtrlC) return Outcome::CtrlC;
      break;  // no meaning here
    case KeyCode::Char:
      Type(static_cast<char>(key.value));
      break;
    case KeyCode::Tab:
      // At least one blank goes in, then more up to the next multiple of 8: from index 5 three
      // blanks, from 8 eight. A refused character ends the loop on a full line.
      while (Type(' ') && cursor_ % kTabStop != 0) {
      }
      break;
    case KeyCode::Backspace:
      if (cursor_ > 0) {
        --cursor_;
        Erase(cursor_, cursor_ + 1);
      } else if (!line_.empty()) {
        // Nothing stands to the left of the start, so the first character goes instead.
        Erase(0, 1);
      }
      break;
    case KeyCode::Delete:
      if (cursor_ < line_.size()) Erase(cursor_, cursor_ + 1);
      break;
    case KeyCode::Insert:
      insert_ = !insert_;
      break;
    case KeyCode::Esc:
      insert_ = false;
      // Set before Erase, which places the screen's cursor by cursor_ and would otherwise use the
      // old index.
      cursor_ = 0;
      Erase(0, line_.size());
      break;
    case KeyCode::CtrlEnd:
      insert_ = false;
      Erase(cursor_, line_.size());
      break;
    case KeyCode::Left:
      insert_ = false;
      if (cursor_ > 0) MoveTo(cursor_ - 1);
      break;
    case KeyCode::Right:
      insert_ = false;
      if (cursor_ < line_.size()) {
        MoveTo(cursor_ + 1);
      } else {
        Type(' ');
      }
      break;
    case KeyCode::Home:
      insert_ = false;
      MoveTo(0);
      break;
    case KeyCode::End:
      insert_ = false;
      MoveTo(line_.size());
      break;
    case KeyCode::CtrlLeft:
      insert_ = false;
      MoveTo(PreviousWordStart());
      break;
    case KeyCode::CtrlRight:
      insert_ = false;
      MoveTo(NextWordStart());
      break;
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::PageUp:
    case KeyCode::PageDown:
    case KeyCode::Alt:
    case KeyCode::NonAscii:
      writer_.Beep();
      break;
    case KeyCode::Function:
    case KeyCode::Break:
    case KeyCode::Pause:
    case KeyCode::PrintEcho:
    case KeyCode::Suspend:
    case KeyCode::EndOfInput:
      break;
  }
  return Outcome::Editing;
}

// Overwrites the character under the cursor, or inserts before it; a
// character that would make a full line longer is refused.
bool LineEditor::Type(char c) {
  bool grows = insert_ || cursor_ == line_.size();
  if (grows && line_.size() == kMaxLength) {
    writer_.Beep();
    return false;
  }
  if (grows) {
    line_.insert(cursor_, 1, c);
  } else {
    line_[cursor_] = c;
  }
  ++cursor_;
  // An insertion shifts the rest of the line, so the repaint runs to its end; an overwrite touches
  // one cell.
  Repaint(cursor_ - 1, insert_ ? line_.size() : cursor_);
  return true;
}

void LineEditor::Erase(std::size_t from, std::size_t to) {
  if (from >= to) {
    PlaceCursor();
    return;
  }
  std::size_t oldLength = line_.size();
  line_.erase(from, to - from);
  Repaint(from, oldLength);
}

void LineEditor::MoveTo(std::size_t index) {
  cursor_ = index;
  PlaceCursor();
}

std::size_t LineEditor::PreviousWordStart() const {
  // From the end of "ab, cd" the result is 4, the c; from there the first loop passes the blank
  // and comma and the second stops at 0.
  std::size_t i = cursor_;
  while (i > 0 && !IsWordChar(line_[i - 1])) --i;
  while (i > 0 && IsWordChar(line_[i - 1])) --i;
  return i;
}

std::size_t LineEditor::NextWordStart() const {
  std::size_t i = cursor_;
  while (i < line_.size() && IsWordChar(line_[i])) ++i;
  while (i < line_.size() && !IsWordChar(line_[i])) ++i;
  return i;
}

// Where entry began, followed up the screen as it scrolls.
Position LineEditor::Start() const {
  return {start_.row - (writer_.scrolls() - scrollsAtStart_), start_.column};
}

Position LineEditor::PositionOf(std::size_t index) const {
  Position start = Start();
  // Counted from 0 at the left edge: with entry begun at column 75, index 10 gives offset 84, so
  // one row down at column 5.
  int offset = start.column - 1 + static_cast<int>(index);
  return {start.row + offset / kColumns, offset % kColumns + 1};
}

// Where the screen stands right after writing the character before index:
// column 81 when that character filled its row.
Position LineEditor::CursorBefore(std::size_t index) const {
  // index is unsigned, so index - 1 would wrap around at 0.
  if (index == 0) return Start();
  Position last = PositionOf(index - 1);
  return {last.row, last.column + 1};
}

// Rewrites the echo of indexes from to to - 1; those past the end of the
// line are blanked, as after a deletion.
void LineEditor::Repaint(std::size_t from, std::size_t to) {
  writer_.SetCursor(CursorBefore(from));
  for (std::size_t i = from; i < to; ++i) {
    writer_.PutEntryChar(i < line_.size() ? line_[i] : ' ');
  }
  // Writing may have scrolled the screen, so the cursor's place is worked out afresh after the
  // last character.
  PlaceCursor();
}

void LineEditor::PlaceCursor() {
  // At the end of the line there is no character to stand on, so the cursor goes just after the
  // last one, which may be column 81 rather than the next row.
  writer_.SetCursor(cursor_ < line_.size() ? PositionOf(cursor_) : CursorBefore(cursor_));
}

void LineEditor::MoveToEnd() {
  cursor_ = line_.size();
  PlaceCursor();
}

}  // namespace zavelo::console
