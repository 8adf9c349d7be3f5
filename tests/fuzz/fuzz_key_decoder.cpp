// The key decoder on any bytes, split into reads in any way, with a lone Esc
// timed out at some read ends, with a terminal's own key strings of each
// shape the decoder frames. Every key must be well formed, the way the
// bytes are split into reads must not change the keys, and whatever the bytes
// left open (a sequence, a string, a mouse report), typing goes on being
// decoded within the bound on what the decoder holds.
//
// Input: byte 0 is the number n of read sizes, bytes 1..n the sizes, the rest
// the bytes the terminal sends. A size byte: the read's length in its low
// seven bits (0 is an empty read); with the top bit set, a lone Esc waiting
// at the end of that read is timed out. The sizes are used in turn, again
// and again, until the bytes run out; with no sizes the bytes are one read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_decoder.h"

namespace zavelo::fuzz {
namespace {

using platform::Key;
using platform::KeyCode;
using platform::KeyDecoder;

KeyDecoder Described() {
  KeyDecoder decoder;
  decoder.UseKeyStrings({{"\x1bOn", Key{KeyCode::PageDown}},
                         {"\x1b" "A", Key{KeyCode::Up}},
                         {"\x1b[D", Key{KeyCode::CtrlLeft}},
                         {"\x1b[[A", Key{KeyCode::Home}},
                         {"\x1b[8^", Key{KeyCode::End}},
                         {"\x1c", Key{KeyCode::Delete}}});
  return decoder;
}

struct Read {
  std::size_t begin;
  std::size_t length;
  bool timeOut;
};

std::vector<Read> PlanReads(const std::uint8_t* sizes, std::size_t count, std::size_t total) {
  std::vector<Read> reads;
  std::size_t at = 0;
  while (at < total) {
    if (count == 0) {
      reads.push_back({at, total - at, false});
      break;
    }
    std::size_t before = at;
    for (std::size_t i = 0; i < count && at < total; ++i) {
      std::size_t length = sizes[i] & 0x7F;
      if (length > total - at) length = total - at;
      reads.push_back({at, length, (sizes[i] & 0x80) != 0});
      at += length;
    }
    if (at == before) {  // only empty reads: the rest comes in one
      reads.push_back({at, total - at, false});
      break;
    }
  }
  return reads;
}

void CheckWellFormed(const std::vector<Key>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Key key = keys[i];
    switch (key.code) {
      case KeyCode::Char:
        if (key.value < 0x20 || key.value > 0x7E) Broken("key %zu: Char 0x%02X is not printable ASCII", i, key.value);
        break;
      case KeyCode::Function:
        if (key.value < 1 || key.value > 12) Broken("key %zu: Function %u is not F1 to F12", i, key.value);
        break;
      case KeyCode::Alt: {
        unsigned char c = key.value;
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) Broken("key %zu: Alt with 0x%02X, not a letter or digit", i, key.value);
        break;
      }
      case KeyCode::Control:
        if (key.value >= 0x20) Broken("key %zu: Control 0x%02X is not a control code", i, key.value);
        break;
      case KeyCode::EndOfInput:
        Broken("key %zu: the terminal's decoder made an end of input", i);
      default:
        if (key.code > KeyCode::EndOfInput) Broken("key %zu: no such key code %d", i, static_cast<int>(key.code));
        break;
    }
  }
}

void CheckSame(const std::vector<Key>& split, const std::vector<Key>& reference, const char* how) {
  if (split != reference) {
    Broken("%s: split into reads %s, in one read %s", how, Describe(split).c_str(), Describe(reference).c_str());
  }
}

// A lone Esc still waiting when the bytes end is timed out, as the keyboard
// thread does once nothing more comes.
void Finish(KeyDecoder& decoder, std::vector<Key>& keys) {
  if (decoder.AwaitingEsc()) decoder.EscTimeout(keys);
  if (decoder.AwaitingEsc()) Broken("still awaiting an Esc after its time-out");
}

// After any bytes, a key typed often enough comes through as itself: no
// sequence or string holds the keys after it for ever.
void CheckTakesKeysAgain(KeyDecoder& decoder) {
  static const std::vector<std::uint8_t> typing(KeyDecoder::kMaxHeld + 1, 'q');
  std::vector<Key> keys;
  decoder.Feed(typing.data(), typing.size(), keys);
  if (keys.empty() || keys.back() != platform::CharKey('q')) {
    Broken("%zu bytes of typing after the input did not come through as typed", typing.size());
  }
}

}  // namespace
}  // namespace zavelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zavelo::fuzz;
  if (size == 0) return 0;
  std::size_t sizeCount = data[0];
  if (sizeCount > size - 1) sizeCount = size - 1;
  const std::uint8_t* sizes = data + 1;
  const std::uint8_t* bytes = sizes + sizeCount;
  std::size_t total = size - 1 - sizeCount;
  std::vector<Read> reads = PlanReads(sizes, sizeCount, total);

  // The reads as planned, with the time-outs, against the same bytes fed in
  // one read between each two time-outs.
  KeyDecoder split = Described();
  KeyDecoder reference = Described();
  std::vector<Key> splitKeys;
  std::vector<Key> referenceKeys;
  std::size_t pending = 0;  // the first byte the reference has not yet been fed
  for (const Read& read : reads) {
    split.Feed(bytes + read.begin, read.length, splitKeys);
    if (!read.timeOut || !split.AwaitingEsc()) continue;
    std::size_t end = read.begin + read.length;
    reference.Feed(bytes + pending, end - pending, referenceKeys);
    pending = end;
    if (!reference.AwaitingEsc()) Broken("after byte %zu only the split decoder awaits an Esc", end);
    CheckSame(splitKeys, referenceKeys, "before a time-out");
    std::size_t before = splitKeys.size();
    split.EscTimeout(splitKeys);
    reference.EscTimeout(referenceKeys);
    if (splitKeys.size() != before + 1 || splitKeys.back() != Key{KeyCode::Esc}) {
      std::vector<Key> added(splitKeys.begin() + static_cast<std::ptrdiff_t>(before), splitKeys.end());
      Broken("a lone Esc timed out gave %s", Describe(added).c_str());
    }
    if (split.AwaitingEsc()) Broken("still awaiting an Esc after its time-out");
  }
  reference.Feed(bytes + pending, total - pending, referenceKeys);
  if (split.AwaitingEsc() != reference.AwaitingEsc()) Broken("split and whole disagree on a waiting Esc at the end");
  Finish(split, splitKeys);
  Finish(reference, referenceKeys);
  CheckWellFormed(splitKeys);
  CheckSame(splitKeys, referenceKeys, "with time-outs");

  // The same reads with no time-out at all, against all the bytes in one read.
  KeyDecoder untimed = Described();
  KeyDecoder whole = Described();
  std::vector<Key> untimedKeys;
  std::vector<Key> wholeKeys;
  for (const Read& read : reads) untimed.Feed(bytes + read.begin, read.length, untimedKeys);
  whole.Feed(bytes, total, wholeKeys);
  Finish(untimed, untimedKeys);
  Finish(whole, wholeKeys);
  CheckWellFormed(wholeKeys);
  CheckSame(untimedKeys, wholeKeys, "without time-outs");

  KeyDecoder open = Described();
  std::vector<Key> openKeys;
  open.Feed(bytes, total, openKeys);
  CheckTakesKeysAgain(open);
  return 0;
}
