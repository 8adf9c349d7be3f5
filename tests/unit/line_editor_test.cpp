// The line editor key by key: what each key does to the line and the cursor,
// what it refuses with a beep, and that the echo on the screen always shows
// the line being edited.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_hooks_stub.h"
#include "platform/scripted/scripted_platform.h"

namespace zavelo::console {
namespace {

using platform::CharKey;
using platform::ControlKey;
using platform::Key;
using platform::KeyCode;
using platform::ScriptedPlatform;

// Joins runs of keys in order. A part may also be a braced list of single keys, which is how cases
// mix typed text with special keys.
std::vector<Key> Keys(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}
std::vector<Key> Text(std::string_view text) { return platform::KeysFor(text); }
// The parentheses matter: they choose the constructor that makes a number of equal keys, where
// braces would mean a list of elements.
std::vector<Key> K(KeyCode code, int times = 1) { return std::vector<Key>(times, Key{code}); }

const std::vector<Key> kHome = K(KeyCode::Home);
const std::vector<Key> kEnd = K(KeyCode::End);
const std::vector<Key> kLeft = K(KeyCode::Left);
const std::vector<Key> kRight = K(KeyCode::Right);
const std::vector<Key> kInsert = K(KeyCode::Insert);

// The state expected after the last key. The cursor is an index into the line counted from 0,
// equal to the line's length when it stands past the last character. Beeps default to 0, so a case
// that names none also checks that nothing was refused.
struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string line;
  std::size_t cursor;
  int beeps = 0;
};

class LineEditorTest : public ::testing::TestWithParam<EditCase> {
 protected:
  // Entry begins after a prompt, as at the menu.
  void SetUp() override { writer.SetCursor({17, 20}); }

  // The screen from where entry began, as long as the longest line was.
  std::string Echo(std::size_t length) {
    std::string echo;
    for (std::size_t i = 0; i < length; ++i) {
      // The editor is asked for each character's place, so the echo is read correctly even where
      // it wraps onto the next row.
      Position at = editor.PositionOf(i);
      echo += platform.Screen().At(at.row, at.column);
    }
    return echo;
  }

  // Each object below holds on to ones declared above it. Members are built in order of
  // declaration and destroyed in reverse, so this order must be kept.
  ScriptedPlatform platform;
  NoHooks hooks;
  PrinterEcho printer{platform, hooks};
  ScreenWriter writer{platform, printer};
  LineEditor editor{writer};
};

// Checks the line and what the screen shows of it together, since an edit could change one and not
// the other.
TEST_P(LineEditorTest, EditsTheLineAndItsEcho) {
  const EditCase& c = GetParam();
  // The longest the line has been after any key, which is how far its echo may have reached.
  std::size_t longest = 0;
  for (Key key : c.keys) {
    ASSERT_EQ(editor.Apply(key), LineEditor::Outcome::Editing);
    longest = std::max(longest, editor.line().size());
  }
  EXPECT_EQ(editor.line(), c.line);
  EXPECT_EQ(editor.cursor(), c.cursor);
  EXPECT_EQ(platform.beeps(), c.beeps);
  // Places the line no longer covers must be blank again. After "abc" and Esc the line is empty
  // but longest is 3, so three blanks are expected.
  std::string expected = c.line + std::string(longest - c.line.size(), ' ');
  EXPECT_EQ(Echo(longest), expected);
  Position shown = editor.PositionOf(c.cursor);
  // With the cursor past the last character only its index is checked, above; its place on the
  // screen is compared only when it stands on a character.
  if (c.cursor < c.line.size()) {
    EXPECT_EQ(writer.cursor().row, shown.row);
    EXPECT_EQ(writer.cursor().column, shown.column);
  }
}

// A full line: 255 characters are accepted and the next one is refused.
const std::string k255(255, 'a');

// Tab writes blanks up to the next multiple of eight: over "abcdefghij" from the start it replaces
// eight letters and leaves "ij". From 252 characters the next stop would be 256, so three blanks
// fit and the fourth is refused with a single beep. In "one two" the first Left goes to index 6,
// and Ctrl+Left from there to 4, where "two" starts. In the wrap case entry starts at column 20,
// so 61 of the 70 characters fill the row and 9 go to the next; inserting "ab" and deleting one x
// leaves 69.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        EditCase{"Typing", Text("abc"), "abc", 3},
        EditCase{"TypingOverwritesByDefault", Keys({Text("abc"), kHome, Text("X")}), "Xbc", 1},
        EditCase{"InsertModeInserts", Keys({Text("abc"), kHome, kInsert, Text("XY")}), "XYabc", 2},
        EditCase{"InsertTogglesBack", Keys({Text("abc"), kHome, kInsert, kInsert, Text("X")}), "Xbc", 1},
        EditCase{"MovingSetsOverwriteAgain",
                 Keys({Text("abc"), kHome, kInsert, kRight, Text("X")}), "aXc", 2},
        EditCase{"EscSetsOverwriteAgain",
                 Keys({kInsert, K(KeyCode::Esc), Text("ab"), kHome, Text("X")}), "Xb", 1},
        EditCase{"BackspaceDeletesLeftOfTheCursor", Keys({Text("abc"), kLeft, K(KeyCode::Backspace)}), "ac", 1},
        EditCase{"BackspaceAtTheStartDeletesUnderIt", Keys({Text("abc"), kHome, K(KeyCode::Backspace)}), "bc", 0},
        EditCase{"BackspaceOnAnEmptyLine", K(KeyCode::Backspace), "", 0},
        EditCase{"DeleteUnderTheCursor", Keys({Text("abc"), kHome, K(KeyCode::Delete)}), "bc", 0},
        EditCase{"DeleteAtTheEnd", Keys({Text("abc"), K(KeyCode::Delete)}), "abc", 3},
        EditCase{"EscErasesTheLine", Keys({Text("abc"), K(KeyCode::Esc)}), "", 0},
        EditCase{"CtrlEndErasesTheRest", Keys({Text("abcdef"), kHome, kRight, kRight, K(KeyCode::CtrlEnd)}), "ab", 2},
        EditCase{"LeftAndRight", Keys({Text("abc"), kLeft, kLeft, kRight}), "abc", 2},
        EditCase{"LeftAtTheStart", Keys({Text("a"), kHome, kLeft}), "a", 0},
        EditCase{"RightAtTheEndTypesABlank", Keys({Text("ab"), kRight}), "ab ", 3},
        EditCase{"HomeAndEnd", Keys({Text("abc"), kHome, kEnd}), "abc", 3},
        EditCase{"CtrlLeftToThisWordsStart", Keys({Text("one two"), kLeft, K(KeyCode::CtrlLeft)}), "one two", 4},
        EditCase{"CtrlLeftOverBlanksAndSigns", Keys({Text("one, two"), K(KeyCode::CtrlLeft, 2)}), "one, two", 0},
        EditCase{"CtrlRightToTheNextWordsStart", Keys({Text("one, two"), kHome, K(KeyCode::CtrlRight)}), "one, two", 5},
        EditCase{"CtrlRightFromTheLastWord", Keys({Text("one two"), kLeft, K(KeyCode::CtrlRight)}), "one two", 7},
        EditCase{"TabToTheNextMultipleOfEight", Keys({Text("abc"), K(KeyCode::Tab)}), "abc     ", 8},
        EditCase{"TabAtAStopGoesToTheNext", K(KeyCode::Tab, 2), std::string(16, ' '), 16},
        EditCase{"TabOverwrites", Keys({Text("abcdefghij"), kHome, K(KeyCode::Tab)}), "        ij", 8},
        EditCase{"FunctionKeysDoNothing", Keys({Text("a"), {Key{KeyCode::Function, 1}, Key{KeyCode::Function, 12}}}), "a", 1},
        EditCase{"ControlCodesDoNothing", Keys({Text("a"), {ControlKey(1), ControlKey(0x1A), Key{KeyCode::PrintEcho}}}), "a", 1},
        EditCase{"UpDownPagesAndAltBeep",
                 Keys({Text("a"), {Key{KeyCode::Up}, Key{KeyCode::Down}, Key{KeyCode::PageUp},
                                   Key{KeyCode::PageDown}, Key{KeyCode::Alt, 'x'}, Key{KeyCode::Alt, '1'}}}),
                 "a", 1, 6},
        EditCase{"NonAsciiIsRefused", Keys({Text("a"), {Key{KeyCode::NonAscii}}, Text("b")}), "ab", 2, 1},
        EditCase{"The256thCharacterBeeps", Text(k255 + "bc"), k255, 255, 2},
        EditCase{"OverwritingInAFullLine", Keys({Text(k255), kHome, Text("b")}), "b" + k255.substr(1), 1},
        EditCase{"InsertingInAFullLineBeeps", Keys({Text(k255), kHome, kInsert, Text("b")}), k255, 0, 1},
        EditCase{"RightAtTheEndOfAFullLineBeeps", Keys({Text(k255), kRight}), k255, 255, 1},
        EditCase{"TabInAFullLineBeepsOnce", Keys({Text(k255.substr(3)), K(KeyCode::Tab)}), k255.substr(3) + "   ", 255, 1},
        EditCase{"EditingAcrossTheWrap",
                 Keys({Text(std::string(70, 'x')), kHome, kInsert, Text("ab"), K(KeyCode::Delete)}),
                 "ab" + std::string(69, 'x'), 2}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Apply reports the end of the entry by its result and not by an exception. The same editor still
// answers Ctrl+C after an Enter.
TEST(LineEditorEndTest, EnterAndCtrlCEndTheEntry) {
  ScriptedPlatform platform;
  NoHooks hooks;
  PrinterEcho printer(platform, hooks);
  ScreenWriter writer(platform, printer);
  LineEditor editor(writer);
  EXPECT_EQ(editor.Apply(CharKey('a')), LineEditor::Outcome::Editing);
  EXPECT_EQ(editor.Apply(Key{KeyCode::Enter}), LineEditor::Outcome::Entered);
  EXPECT_EQ(editor.Apply(ControlKey(platform::kCtrlC)), LineEditor::Outcome::CtrlC);
}

// A long reply wraps onto the next rows; typed on the last row of the text
// window it scrolls the screen, and the editor follows its echo up.
TEST(LineEditorEndTest, TheEchoWrapsAndScrollsLikeAnyText) {
  ScriptedPlatform platform;
  NoHooks hooks;
  PrinterEcho printer(platform, hooks);
  ScreenWriter writer(platform, printer);
  writer.SetCursor({1, 1});
  writer.WriteLine("top");
  // Row 24 is the last row that scrolls. From column 70 to column 80 there is room for 11
  // characters, so the other 19 of the 30 need a new row.
  writer.SetCursor({24, 70});
  LineEditor editor(writer);
  std::string typed(30, 'y');
  for (Key key : platform::KeysFor(typed)) editor.Apply(key);
  // Columns count from 1 and the string from 0, so column 70 is at index 69. The first 11
  // characters have moved up to row 23 with the scroll.
  EXPECT_EQ(platform.RowText(23).substr(69), std::string(11, 'y'));
  EXPECT_EQ(platform.RowText(24), std::string(19, 'y'));
  // The row below the text window takes no part in the scroll and stays empty.
  EXPECT_EQ(platform.RowText(25), "");
  // Home must lead to where the line's start is now, row 23, and not to row 24 where entry began.
  // The z typed there overwrites the first y and leaves the cursor at column 71.
  editor.Apply(Key{KeyCode::Home});
  editor.Apply(CharKey('z'));
  EXPECT_EQ(platform.Screen().At(23, 70), 'z');
  EXPECT_EQ(writer.cursor().row, 23);
  EXPECT_EQ(writer.cursor().column, 71);
}

}  // namespace
}  // namespace zavelo::console
