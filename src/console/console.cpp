#include "console/console.h"

#include "console/field.h"
#include "console/line_editor.h"

namespace zavelo::console {

using platform::Key;
using platform::KeyCode;

Console::Console(platform::Platform& platform, ConsoleHooks& hooks)
    : platform_(platform), hooks_(hooks), screen_(platform, hooks) {}

void Console::AskReply(std::string_view prompt, std::string& reply) {
  for (;;) {
    screen_.Write(prompt);
    screen_.Write("? ");
    std::string line = EditLine();
    if (std::optional<std::string> field = TakeField(line)) {
      reply = std::move(*field);
      return;
    }
    screen_.EndLine();
    screen_.Write("Redo from start");
    screen_.EndLine();
  }
}

void Console::ReadLine(std::string_view prompt, std::string& reply) {
  screen_.Write(prompt);
  reply = EditLine();
}

// Edits one line and moves to the start of the next. The cursor shows only
// while entry waits for keys.
std::string Console::EditLine() {
  LineEditor editor(screen_);
  screen_.ShowCursor(true);
  for (;;) {
    Key key = NextKey();
    if (key.code == KeyCode::EndOfInput) {
      editor.MoveToEnd();
      screen_.ShowCursor(false);
      hooks_.InputPastEnd(key.value);
    }
    switch (editor.Apply(key)) {
      case LineEditor::Outcome::Editing:
        break;
      case LineEditor::Outcome::Entered:
        editor.MoveToEnd();
        screen_.EndLine();
        screen_.ShowCursor(false);
        return editor.line();
      case LineEditor::Outcome::CtrlC:
        editor.MoveToEnd();
        screen_.ShowCursor(false);
        hooks_.BreakStop();
    }
  }
}

// Keys come in the order typed, typed-ahead ones first; while there is none,
// the break check keeps running and the wait costs nothing.
Key Console::NextKey() {
  for (;;) {
    hooks_.CheckBreak();
    if (std::optional<Key> key = platform_.TakeKey()) return *key;
    screen_.FlushPrinter();
    platform_.WaitForInput();
  }
}

}  // namespace zavelo::console
