#include "console/console.h"

#include "console/field.h"
#include "console/line_editor.h"

namespace zavelo::console {

using platform::Key;
using platform::KeyCode;

Console::Console(platform::Platform& platform, ConsoleHooks& hooks)
    : platform_(platform), hooks_(hooks), echo_(platform, hooks), writer_(platform, echo_) {}

void Console::StartLine() {
  if (writer_.cursor().column != 1) writer_.EndLine();
}

void Console::SetPrinterEcho(bool on) {
  if (on == echo_.on()) return;
  if (!on) writer_.FeedEntry();
  echo_.Switch(on);
}

void Console::AskReply(std::string_view prompt, std::string& reply) {
  for (;;) {
    writer_.Write(prompt);
    writer_.Write("? ");
    std::string line = EditLine();
    if (std::optional<std::string> field = TakeField(line)) {
      reply = std::move(*field);
      return;
    }
    // The refusal is an empty line and the message, written as the screen's
    // lines: redirected output gets both, in order.
    writer_.WriteLine("");
    writer_.WriteLine("Redo from start");
  }
}

void Console::ReadLine(std::string_view prompt, std::string& reply) {
  writer_.Write(prompt);
  reply = EditLine();
}

// Edits one line and moves to the start of the next. The cursor shows only
// while entry waits for keys.
std::string Console::EditLine() {
  LineEditor editor(writer_);
  writer_.ShowCursor(true);
  for (;;) {
    Key key = NextKey();
    if (key.code == KeyCode::EndOfInput) {
      editor.MoveToEnd();
      writer_.ShowCursor(false);
      hooks_.InputPastEnd(key.value);
    }
    switch (editor.Apply(key)) {
      case LineEditor::Outcome::Editing:
        break;
      case LineEditor::Outcome::Entered:
        editor.MoveToEnd();
        writer_.EndLine();
        writer_.ShowCursor(false);
        return editor.line();
      case LineEditor::Outcome::CtrlC:
        editor.MoveToEnd();
        writer_.ShowCursor(false);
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
    echo_.Flush();
    platform_.WaitForInput();
  }
}

}  // namespace zavelo::console
