// The line editor under every prompt: a line of up to 255 characters, edited
// key by key, with its echo kept on the screen from where entry began.
#pragma once

#include <cstddef>
#include <string>

#include "console/screen_writer.h"
#include "platform/key.h"

namespace zavelo::console {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Outcome { Editing, Entered, CtrlC };

  // The echo starts at the screen's cursor.
  explicit LineEditor(ScreenWriter& writer);
  ~LineEditor() { writer_.DropEntry(); }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  Outcome Apply(platform::Key key);

  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }

  // Where character index of the line stands on the screen.
  Position PositionOf(std::size_t index) const;
  // Puts the screen cursor after the last character typed.
  void MoveToEnd();

 private:
  bool Type(char c);
  void Erase(std::size_t from, std::size_t to);
  void MoveTo(std::size_t index);
  std::size_t PreviousWordStart() const;
  std::size_t NextWordStart() const;

  void Repaint(std::size_t from, std::size_t to);
  Position Start() const;
  Position CursorBefore(std::size_t index) const;
  void PlaceCursor();

  ScreenWriter& writer_;
  Position start_;
  int scrollsAtStart_;
  std::string line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

}  // namespace zavelo::console
