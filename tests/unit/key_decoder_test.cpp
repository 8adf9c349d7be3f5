// The keys the terminals send, decoded: each family's sequences, sequences
// split across reads, unknown ones dropped whole, a lone Esc, and bytes
// outside ASCII; the strings and reports that are not keys, dropped whole; a
// terminal's own key strings; characters in the locale's character set; and
// the bytes of redirected standard input.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/redirected_input.h"

namespace zavelo::platform {
namespace {

// Feeds the bytes to a decoder the caller keeps and returns only the keys these bytes finish. What
// is left unfinished stays in the decoder for the next call, so a test can send one sequence in
// several pieces. The length goes along with the pointer, so a zero byte inside the text is fed
// like any other.
std::vector<Key> Decode(KeyDecoder& decoder, std::string_view bytes) {
  std::vector<Key> keys;
  decoder.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), keys);
  return keys;
}

// Decodes a text on its own with a fresh decoder. A sequence still open when the bytes run out
// gives no key here and is lost with the decoder.
std::vector<Key> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  return Decode(decoder, bytes);
}

// The number goes into the key's value, so F(1) and F(12) share one code. The cast is needed
// because braces refuse to narrow an int.
Key F(int n) { return {KeyCode::Function, static_cast<std::uint8_t>(n)}; }
// Leaves the value at its default. Describe prints the value too, so the decoder must leave the
// same one in such keys or the comparison fails.
Key K(KeyCode code) { return {code}; }

// Turns keys into text such as "[code:value]" for each, with the letter a showing 97 as its value.
// Comparing the texts checks code, value, number and order of the keys at once, and a failure
// prints both lists in a readable form.
std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (Key key : keys) {
    text += "[" + std::to_string(static_cast<int>(key.code)) + ":" + std::to_string(key.value) + "]";
  }
  return text;
}

// One run of bytes and the keys it must give, in order. The bytes are a std::string because some
// cases hold a zero byte, which a plain C string would end at. The family labels failures and,
// with its signs replaced, names the test.
struct DecodeCase {
  const char* family;
  std::string bytes;
  std::vector<Key> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the family for the parameter
// instead of dumping the struct's bytes. It must stay in the same namespace as DecodeCase.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.family; }

class KeyDecoderTest : public ::testing::TestWithParam<DecodeCase> {};

// Runs each case twice: all bytes in one Feed, then one byte per Feed. Both must give the same
// keys, since a read from a terminal may end anywhere inside a sequence.
TEST_P(KeyDecoderTest, DecodesWholeAndByteByByte) {
  const DecodeCase& c = GetParam();
  std::vector<Key> whole = Decode(c.bytes);
  EXPECT_EQ(Describe(whole), Describe(c.keys)) << c.family;

  // One decoder serves the whole loop, because what it remembers between calls is what is tested.
  // A new one for each byte would see ESC [ A as three unrelated bytes.
  KeyDecoder decoder;
  std::vector<Key> split;
  for (char byte : c.bytes) {
    std::vector<Key> some = Decode(decoder, std::string(1, byte));
    split.insert(split.end(), some.begin(), some.end());
  }
  EXPECT_EQ(Describe(split), Describe(c.keys)) << c.family << ", a byte per read";
}

// A std::string, so that + joins it to literals. Keeping it apart from the text also matters to
// the compiler: a hex escape takes every hex digit that follows, so "\x1bA" would be one oversized
// escape and not Esc and A. ST below is built from it at start-up, so it has to be defined first.
const std::string E = "\x1b";

// In these cases modifier 5 changes only Left, Right and End: ESC [1;5D is CtrlLeft, but ESC
// [>3;5~ stays Delete and ESC [214;5z stays Home. Modifier 2 leaves the key as it is. The function
// key numbers have gaps: 15 is F5 but 17 is F6, and 21 is F10 but 23 is F11. Dropped sequences are
// followed by a typed letter, which shows that the decoder stops dropping at the right byte. The
// zero byte in "other controls" needs the explicit length of 3.
INSTANTIATE_TEST_SUITE_P(
    Families, KeyDecoderTest,
    ::testing::Values(
        DecodeCase{"plain", "aZ 9~", {CharKey('a'), CharKey('Z'), CharKey(' '), CharKey('9'), CharKey('~')}},
        DecodeCase{"enter", "\r\n", {K(KeyCode::Enter), K(KeyCode::Enter)}},
        DecodeCase{"backspace", "\x7f\x08", {K(KeyCode::Backspace), K(KeyCode::Backspace)}},
        DecodeCase{"tab and Ctrl+C", "\t\x03", {K(KeyCode::Tab), ControlKey(3)}},
        DecodeCase{"break, pause, printer, suspend", "\x1c\x13\x10\x1a",
                   {K(KeyCode::Break), K(KeyCode::Pause), K(KeyCode::PrintEcho), K(KeyCode::Suspend)}},
        DecodeCase{"other controls", std::string("\x01\x1e\x00", 3), {ControlKey(1), ControlKey(0x1e), ControlKey(0)}},
        DecodeCase{"xterm arrows", E + "[A" + E + "[B" + E + "[C" + E + "[D",
                   {K(KeyCode::Up), K(KeyCode::Down), K(KeyCode::Right), K(KeyCode::Left)}},
        DecodeCase{"application arrows", E + "OA" + E + "OD", {K(KeyCode::Up), K(KeyCode::Left)}},
        DecodeCase{"xterm home end", E + "[H" + E + "[F" + E + "OH" + E + "OF",
                   {K(KeyCode::Home), K(KeyCode::End), K(KeyCode::Home), K(KeyCode::End)}},
        DecodeCase{"console home end", E + "[1~" + E + "[4~", {K(KeyCode::Home), K(KeyCode::End)}},
        DecodeCase{"rxvt home end", E + "[7~" + E + "[8~", {K(KeyCode::Home), K(KeyCode::End)}},
        DecodeCase{"editing keys", E + "[2~" + E + "[3~" + E + "[5~" + E + "[6~",
                   {K(KeyCode::Insert), K(KeyCode::Delete), K(KeyCode::PageUp), K(KeyCode::PageDown)}},
        DecodeCase{"xterm F1-F4", E + "OP" + E + "OQ" + E + "OR" + E + "OS", {F(1), F(2), F(3), F(4)}},
        DecodeCase{"console F1-F5", E + "[[A" + E + "[[E", {F(1), F(5)}},
        DecodeCase{"rxvt F1-F4", E + "[11~" + E + "[14~", {F(1), F(4)}},
        DecodeCase{"F5-F12", E + "[15~" + E + "[17~" + E + "[21~" + E + "[23~" + E + "[24~",
                   {F(5), F(6), F(10), F(11), F(12)}},
        DecodeCase{"xterm ctrl arrows and end", E + "[1;5D" + E + "[1;5C" + E + "[1;5F",
                   {K(KeyCode::CtrlLeft), K(KeyCode::CtrlRight), K(KeyCode::CtrlEnd)}},
        DecodeCase{"xterm modifyCursorKeys 3", E + "[>1;5D" + E + "[>1;5C" + E + "[>1;5F" + E + "[>3;5~" + E + "[>1;2A",
                   {K(KeyCode::CtrlLeft), K(KeyCode::CtrlRight), K(KeyCode::CtrlEnd), K(KeyCode::Delete),
                    K(KeyCode::Up)}},
        DecodeCase{"a reply marked private is no key", E + "[>41;330;0c" + E + "[>>1;5D" + "b", {CharKey('b')}},
        DecodeCase{"rxvt ctrl arrows and end", E + "Od" + E + "Oc" + E + "[8^",
                   {K(KeyCode::CtrlLeft), K(KeyCode::CtrlRight), K(KeyCode::CtrlEnd)}},
        DecodeCase{"shifted keys are the keys", E + "[1;2D" + E + "[3;2~" + E + "[2$",
                   {K(KeyCode::Left), K(KeyCode::Delete), K(KeyCode::Insert)}},
        // rxvt's Shift form ends at the $: what comes next is typed.
        DecodeCase{"rxvt shifted keys then a y", E + "[8$" + "y" + E + "[23$" + "y",
                   {K(KeyCode::End), CharKey('y'), F(11), CharKey('y')}},
        DecodeCase{"modified F1", E + "[1;2P", {F(1)}},
        DecodeCase{"xterm sun home end insert delete", E + "[214z" + E + "[220z" + E + "[2z" + E + "[3z",
                   {K(KeyCode::Home), K(KeyCode::End), K(KeyCode::Insert), K(KeyCode::Delete)}},
        DecodeCase{"xterm sun pgup pgdn ctrl end", E + "[216z" + E + "[222z" + E + "[220;5z" + E + "[214;5z",
                   {K(KeyCode::PageUp), K(KeyCode::PageDown), K(KeyCode::CtrlEnd), K(KeyCode::Home)}},
        DecodeCase{"xterm sun F1-F12", E + "[224z" + E + "[228z" + E + "[233z" + E + "[192z" + E + "[193z",
                   {F(1), F(5), F(10), F(11), F(12)}},
        DecodeCase{"other sun keys are dropped", E + "[1z" + E + "[218z" + E + "[234z" + E + "[z" + "b",
                   {CharKey('b')}},
        DecodeCase{"alt letter and digit", E + "x" + E + "7", {Key{KeyCode::Alt, 'x'}, Key{KeyCode::Alt, '7'}}},
        DecodeCase{"unknown sequences dropped whole", E + "[1;5Z" + "a" + E + "[99~" + E + "[?1;2c" + "b",
                   {CharKey('a'), CharKey('b')}},
        DecodeCase{"alt with a sign is dropped", E + "." + "a", {CharKey('a')}},
        DecodeCase{"esc twice", E + E + "[A", {K(KeyCode::Esc), K(KeyCode::Up)}},
        DecodeCase{"esc then enter", E + "\r", {K(KeyCode::Esc), K(KeyCode::Enter)}},
        DecodeCase{"a sequence cut off by a control", E + "[1\r", {K(KeyCode::Enter)}},
        DecodeCase{"an endless sequence is dropped", E + "[" + std::string(40, '1') + "~x", {CharKey('x')}},
        // A number past any key's stays past it, however many digits follow:
        // 4294967298 is 2 again in 32 bits, Insert if it wrapped.
        DecodeCase{"numbers past their bound are no keys",
                   E + "[" + std::string(16, '1') + "~" + E + "[4294967298~" + E + "[1;99999999995D" +
                       E + "[99999999999999z" + "x",
                   {CharKey('x')}},
        DecodeCase{"utf-8 is one key each", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8d\xb0z",
                   {K(KeyCode::NonAscii), K(KeyCode::NonAscii), K(KeyCode::NonAscii), CharKey('z')}},
        DecodeCase{"stray continuation", "\x80\xbfz", {K(KeyCode::NonAscii), K(KeyCode::NonAscii), CharKey('z')}},
        DecodeCase{"cut utf-8", "\xe2\x82z", {K(KeyCode::NonAscii), CharKey('z')}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
      // Test names may hold only letters, digits and underscores, so "xterm F1-F4" becomes
      // xterm_F1_F4. Names must be unique within one instantiation, so two families that differ
      // only in a sign would clash.
      std::string name;
      // The cast keeps the argument in the range isalnum accepts, as a negative char would be
      // undefined behaviour.
      for (char c : std::string(info.param.family)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// What terminals send besides keys: replies, reports and markers, dropped
// whole, and the keys around them decoded as usual.
const std::string ST = E + "\\";
// As many digits as the decoder's bound, taken from its own constant so that the cases at the
// bound move with it. Digits fit both uses: they are text in a string and parameters in a
// sequence, and they end neither.
const std::string kHeld(KeyDecoder::kMaxHeld, '1');

// After ESC [M the next three bytes belong to the mouse report whatever they are, even e0 a0 b0.
// In the BEL case the control cuts the DCS short and counts as a key, c is typed, and the ST left
// over is then Esc with a sign, which gives nothing. At the bound, kMaxHeld - 2 digits and the two
// bytes of ST still make a whole string. ESC [ with kMaxHeld digits is given up and the b after it
// is typed; with one digit fewer, b is the final byte and is dropped.
INSTANTIATE_TEST_SUITE_P(
    NotKeys, KeyDecoderTest,
    ::testing::Values(
        DecodeCase{"OSC to ST", "a" + E + "]11;rgb:0000/0000/0000" + ST + "b", {CharKey('a'), CharKey('b')}},
        DecodeCase{"OSC to BEL", E + "]0;a title\a" + "b", {CharKey('b')}},
        DecodeCase{"OSC with text outside ASCII", E + "]2;cr\xc3\xa8me" + ST + "b", {CharKey('b')}},
        DecodeCase{"DCS", E + "P1$r0;1m" + ST + E + "P>|xterm(390)" + ST + "b", {CharKey('b')}},
        DecodeCase{"APC", E + "_Gi=31;OK" + ST + "b", {CharKey('b')}},
        DecodeCase{"PM", E + "^a message" + ST + "b", {CharKey('b')}},
        DecodeCase{"SOS", E + "Xa string" + ST + "b", {CharKey('b')}},
        DecodeCase{"BEL is no end but of OSC", E + "Pab\a" + "c" + ST + "d", {ControlKey(7), CharKey('c'), CharKey('d')}},
        DecodeCase{"a control cuts a string off", E + "]0;ti\x1c" + "tle", {K(KeyCode::Break), CharKey('t'), CharKey('l'), CharKey('e')}},
        DecodeCase{"a sequence cuts a string off", E + "]0;ti" + E + "[A" + "b", {K(KeyCode::Up), CharKey('b')}},
        DecodeCase{"X10 mouse", E + "[M #!" + E + "[M\xe0\xa0\xb0" + "b", {CharKey('b')}},
        DecodeCase{"SGR mouse", E + "[<0;10;5M" + E + "[<0;10;5m" + E + "[<64;200;50M" + "b", {CharKey('b')}},
        DecodeCase{"urxvt mouse", E + "[32;10;5M" + E + "[35;1;1M" + "b", {CharKey('b')}},
        DecodeCase{"focus in and out", E + "[I" + E + "[O" + "b", {CharKey('b')}},
        DecodeCase{"mode reports", E + "[?2004;1$y" + E + "[?1;2$y" + E + "[2;2$y" + E + "[?25;0$y" + "b",
                   {CharKey('b')}},
        DecodeCase{"intermediate bytes keep a sequence whole", E + "[1 q" + E + "[$y" + E + "[?2$~" + E + "[>1$z" + "b",
                   {CharKey('b')}},
        DecodeCase{"bracketed paste is typed", E + "[200~" + "h i\r" + E + "[201~" + "b",
                   {CharKey('h'), CharKey(' '), CharKey('i'), K(KeyCode::Enter), CharKey('b')}},
        DecodeCase{"a string as long as the bound", E + "]" + kHeld.substr(2) + ST + "b", {CharKey('b')}},
        DecodeCase{"a string past the bound", E + "]" + kHeld + "b", {CharKey('b')}},
        DecodeCase{"a sequence past the bound", E + "[" + kHeld + "b" + E + "[" + kHeld.substr(1) + "b",
                   {CharKey('b')}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
      // The same replacement as for the first list. The instantiation's name is part of the full
      // test name, so a family here may repeat one from there.
      std::string name;
      for (char c : std::string(info.param.family)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Esc alone may be the key or the start of a sequence, so Feed gives nothing and AwaitingEsc tells
// the caller that a timeout is needed to settle it.
TEST(KeyDecoderEscTest, ALoneEscWaitsThenIsTheEscKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, E).empty());
  EXPECT_TRUE(decoder.AwaitingEsc());
  std::vector<Key> keys;
  decoder.EscTimeout(keys);
  EXPECT_EQ(Describe(keys), Describe({K(KeyCode::Esc)}));
  EXPECT_FALSE(decoder.AwaitingEsc());
  // The timeout has used up the Esc, so these bytes are plain characters. Had it stayed pending,
  // they would complete ESC [ A and give Up.
  EXPECT_EQ(Describe(Decode(decoder, "[A")), Describe({CharKey('['), CharKey('A')}));
}

// The timeout concerns only an Esc with nothing after it. Here ESC [1; has already arrived, so
// EscTimeout must neither give a key nor drop what is held: the later 5C completes ESC [1;5C as
// CtrlRight.
TEST(KeyDecoderEscTest, OnceASequenceHasBegunItWaitsForItsEnd) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, E + "[1;").empty());
  EXPECT_FALSE(decoder.AwaitingEsc());
  std::vector<Key> keys;
  decoder.EscTimeout(keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(Describe(Decode(decoder, "5C")), Describe({K(KeyCode::CtrlRight)}));
}

// A terminal's own description comes first: where it names a string as a
// key, that key, also where the decoder's own table means another by it
// (ESC O n is the keypad's '.' to xterm and PgDn to a Minitel; hp terminals
// send ESC A for Up, which is Alt+A elsewhere). Single bytes keep theirs.
class DescribedKeysTest : public ::testing::TestWithParam<DecodeCase> {
 protected:
  // Builds a new decoder with the same strings on each call, so the whole and the split run share
  // no state. Two entries are there to lose: the second ESC [D, as the first of two equal strings
  // wins, and 0x1c, as a single byte keeps its own meaning.
  static KeyDecoder Described() {
    KeyDecoder decoder;
    decoder.UseKeyStrings({{E + "On", K(KeyCode::PageDown)},
                           {E + "A", K(KeyCode::Up)},
                           {E + "[D", K(KeyCode::CtrlLeft)},
                           {E + "[[A", K(KeyCode::Home)},
                           {"\x1c", K(KeyCode::Delete)},
                           {E + "[D", K(KeyCode::Left)}});
    return decoder;
  }
};

// Described strings must also be matched across reads. The second run checks that a string such as
// ESC O n is still recognised when its bytes come one at a time.
TEST_P(DescribedKeysTest, ComeBeforeTheDecodersOwn) {
  KeyDecoder whole = Described();
  EXPECT_EQ(Describe(Decode(whole, GetParam().bytes)), Describe(GetParam().keys));
  KeyDecoder split = Described();
  std::vector<Key> keys;
  for (char byte : GetParam().bytes) {
    std::vector<Key> some = Decode(split, std::string(1, byte));
    keys.insert(keys.end(), some.begin(), some.end());
  }
  EXPECT_EQ(Describe(keys), Describe(GetParam().keys)) << "a byte per read";
}

// Described strings stand beside ones that are not described, to show that only the exact string
// is replaced: ESC O n is PageDown while ESC O p is still 0, and ESC [[A is Home while ESC [[B is
// still F2. The family is used as the test name unchanged, so it may hold no blanks or signs.
INSTANTIATE_TEST_SUITE_P(
    Keys, DescribedKeysTest,
    ::testing::Values(DecodeCase{"KeypadStringNamedAsAKey", E + "On" + E + "Op" + E + "Ow",
                                 {K(KeyCode::PageDown), CharKey('0'), CharKey('7')}},
                      DecodeCase{"EscAndALetter", E + "A" + E + "a", {K(KeyCode::Up), Key{KeyCode::Alt, 'a'}}},
                      DecodeCase{"OverTheOwnTableTheFirstOfTwo", E + "[D" + E + "[C",
                                 {K(KeyCode::CtrlLeft), K(KeyCode::Right)}},
                      DecodeCase{"ConsoleFunctionKeyShape", E + "[[A" + E + "[[B", {K(KeyCode::Home), F(2)}},
                      DecodeCase{"SingleBytesKeepTheirMeaning", "\x1c\x7f",
                                 {K(KeyCode::Break), K(KeyCode::Backspace)}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.family); });

// Bytes outside ASCII as the locale's character set makes characters, from
// the terminal and from redirected standard input alike. In the C locale
// each byte is one: xterm sending 8-bit bytes gives e1 b1 for Alt+a, Alt+1,
// two characters, not the start of one in UTF-8. UTF-8 decoded by the C
// library stands for the sets of several bytes a character.
struct LocaleCase {
  const char* name;
  // Given to setlocale as it stands, so the machine running the tests must have this locale.
  const char* locale;
  std::string bytes;
  std::vector<Key> keys;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class LocaleCharactersTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  // Called with a null pointer, setlocale only reports the current locale. Its result may be
  // overwritten by the next call, so it is copied into a string before the locale changes.
  void SetUp() override {
    before_ = std::setlocale(LC_CTYPE, nullptr);
    // A missing locale makes setlocale return null and change nothing. The fatal failure here
    // skips the test body, but TearDown still runs.
    ASSERT_NE(std::setlocale(LC_CTYPE, GetParam().locale), nullptr) << "no locale " << GetParam().locale;
  }
  // The locale belongs to the whole process, so without this the tests that follow would run in
  // the one set here.
  void TearDown() override { std::setlocale(LC_CTYPE, before_.c_str()); }

 private:
  std::string before_;
};

// Sends the same bytes through both readers and expects the same keys, so that a reply means the
// same typed or redirected. Both are told to use the locale's set, which SetUp has already put in
// place.
TEST_P(LocaleCharactersTest, AreOneKeyEach) {
  KeyDecoder decoder;
  decoder.UseCharacterSet(CharacterSet::Locale);
  EXPECT_EQ(Describe(Decode(decoder, GetParam().bytes)), Describe(GetParam().keys)) << "from the terminal";
  RedirectedInput input;
  input.UseCharacterSet(CharacterSet::Locale);
  std::vector<Key> keys;
  for (char byte : GetParam().bytes) {
    // Feed gives at most one key for a byte. For e2 82 and then Enter, the NonAscii key must
    // therefore come from one of the first two bytes, since the third has to give Enter.
    if (auto key = input.Feed(static_cast<unsigned char>(byte))) keys.push_back(*key);
  }
  EXPECT_EQ(Describe(keys), Describe(GetParam().keys)) << "redirected";
}

const Key kNonAscii{KeyCode::NonAscii};

// The same kind of bytes counts differently by locale: in C, each byte above ASCII is a key, so e1
// b1 gives two, while in UTF-8 characters of two, three and four bytes give one each. A
// continuation byte with no start before it is a key of its own in UTF-8 too.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleCharactersTest,
    ::testing::Values(LocaleCase{"CEightBitAlt", "C", "\xe1\xb1", {kNonAscii, kNonAscii}},
                      LocaleCase{"CLeadByteThenAscii", "C", "\xc3z", {kNonAscii, CharKey('z')}},
                      LocaleCase{"Utf8Characters", "C.UTF-8", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8d\xb0z",
                                 {kNonAscii, kNonAscii, kNonAscii, CharKey('z')}},
                      LocaleCase{"Utf8CutByEnter", "C.UTF-8", "\xe2\x82\rz",
                                 {kNonAscii, Key{KeyCode::Enter}, CharKey('z')}},
                      LocaleCase{"Utf8StrayContinuation", "C.UTF-8", "\xa9\xa9z",
                                 {kNonAscii, kNonAscii, CharKey('z')}}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

struct StdinCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

class RedirectedInputTest : public ::testing::TestWithParam<StdinCase> {};

// One reader takes all the bytes, since the meaning of a line feed depends on the byte before it:
// right after a carriage return it gives no key.
TEST_P(RedirectedInputTest, ReadsBytesAsTypedKeys) {
  RedirectedInput input;
  std::vector<Key> keys;
  for (char byte : GetParam().bytes) {
    if (auto key = input.Feed(static_cast<unsigned char>(byte))) keys.push_back(*key);
  }
  EXPECT_EQ(Describe(keys), Describe(GetParam().keys));
}

const Key kEnter{KeyCode::Enter};

// "\r\n\r\n\n" is two pairs and a lone line feed, so three Enters. Sequences are not decoded: ESC
// [ A gives three keys, and 0x1c, 0x13 and 0x10 stay plain controls where the terminal's decoder
// gives Break, Pause and PrintEcho.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RedirectedInputTest,
    ::testing::Values(
        StdinCase{"CrEndsALine", "a\rb", {CharKey('a'), kEnter, CharKey('b')}},
        StdinCase{"LfEndsALine", "a\nb", {CharKey('a'), kEnter, CharKey('b')}},
        StdinCase{"CrLfIsOneLineEnd", "a\r\nb", {CharKey('a'), kEnter, CharKey('b')}},
        StdinCase{"LfCrIsTwo", "\n\r", {kEnter, kEnter}},
        StdinCase{"EmptyLines", "\r\n\r\n\n", {kEnter, kEnter, kEnter}},
        StdinCase{"NoEscapeDecoding", E + "[A", {K(KeyCode::Esc), CharKey('['), CharKey('A')}},
        StdinCase{"EditingBytes", "\x08\t\x03", {K(KeyCode::Backspace), K(KeyCode::Tab), ControlKey(3)}},
        StdinCase{"TerminalKeysArePlainControls", "\x1c\x13\x10", {ControlKey(0x1c), ControlKey(0x13), ControlKey(0x10)}},
        StdinCase{"Nul", std::string("a\0b", 3), {CharKey('a'), ControlKey(0), CharKey('b')}},
        StdinCase{"Utf8", "\xc3\xa9z", {K(KeyCode::NonAscii), CharKey('z')}}),
    [](const ::testing::TestParamInfo<StdinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavelo::platform
