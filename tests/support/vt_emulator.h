// A small terminal that understands exactly the sequences the renderer may
// send, and the switches of keypad-transmit mode that terminals' descriptions
// give (application cursor keys ESC [ ? 1 h and l, application keypad ESC =
// and ESC >), and notes anything else: an unknown byte, text that would wrap,
// a line feed that would scroll, cells drawn or erased before the default
// attribute (SGR 0) was set, as in an attribute the terminal was left in.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zavelo::testing {

class VtEmulator {
 public:
  VtEmulator(int rows, int columns)
      : rows_(rows), columns_(columns), grid_(rows, std::string(columns, ' ')) {}

  void Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\x1b') {
        i = Sequence(bytes, i);
      } else if (c == '\r') {
        column_ = 1;
        pendingWrap_ = false;
      } else if (c == '\n') {
        if (row_ == rows_) faults.push_back("a line feed on the last row scrolls");
        row_ = std::min(row_ + 1, rows_);
        pendingWrap_ = false;
      } else if (c == '\b') {
        column_ = std::max(column_ - 1, 1);
        pendingWrap_ = false;
      } else if (c == '\a') {
        ++bells;
      } else if (c == kCancel) {
        // Nothing in the middle of no sequence.
      } else if (c >= 0x20 && c < 0x7f) {
        Print(c);
      } else {
        faults.push_back("unexpected byte " + std::to_string(static_cast<unsigned char>(c)));
      }
    }
  }

  std::string Row(int row) const {
    const std::string& text = grid_[row - 1];
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  // Either half of keypad-transmit mode is on.
  bool keypadTransmit() const { return applicationCursorKeys_ || applicationKeypad_; }

  std::vector<std::string> faults;
  int bells = 0;

 private:
  void Print(char c) {
    if (pendingWrap_) faults.push_back("text past the last column wraps");
    if (!attributeDefault_) faults.push_back("text drawn in an attribute the terminal was left in");
    if (row_ < 1 || column_ < 1) {
      faults.push_back("text before any cursor move");
      return;
    }
    grid_[row_ - 1][column_ - 1] = c;
    if (column_ == columns_) {
      pendingWrap_ = true;
    } else {
      ++column_;
    }
  }

  // CAN (0x18) ends a sequence where it stands, as terminals do: what is
  // left of a frame the program discarded.
  static constexpr char kCancel = '\x18';

  std::size_t Sequence(std::string_view bytes, std::size_t at) {
    if (at + 1 < bytes.size() && bytes[at + 1] == kCancel) return at + 1;
    if (at + 1 < bytes.size() && (bytes[at + 1] == '=' || bytes[at + 1] == '>')) {
      applicationKeypad_ = bytes[at + 1] == '=';
      return at + 1;
    }
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      faults.push_back("escape without [");
      return at;
    }
    std::size_t end = at + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) {
      if (bytes[end] == kCancel) return end;
      ++end;
    }
    if (end >= bytes.size()) {
      faults.push_back("unfinished sequence");
      return bytes.size();
    }
    std::string params(bytes.substr(at + 2, end - at - 2));
    char final = bytes[end];
    pendingWrap_ = false;
    if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorVisible_ = final == 'h';
    } else if (params == "?1" && (final == 'l' || final == 'h')) {
      applicationCursorKeys_ = final == 'h';
    } else if (final == 'H') {
      std::size_t semi = params.find(';');
      row_ = params.empty() || semi == 0 ? 1 : std::stoi(params);
      column_ = semi == std::string::npos || semi + 1 == params.size() ? 1 : std::stoi(params.substr(semi + 1));
      if (row_ > rows_ || column_ > columns_) faults.push_back("cursor moved off the terminal");
    } else if (final == 'J' && params == "2") {
      if (!attributeDefault_) faults.push_back("the screen cleared in an attribute the terminal was left in");
      for (std::string& row : grid_) row.assign(columns_, ' ');
    } else if (final == 'K' && params.empty()) {
      if (!attributeDefault_) faults.push_back("a row erased in an attribute the terminal was left in");
      grid_[row_ - 1].replace(column_ - 1, std::string::npos, columns_ - column_ + 1, ' ');
    } else if (final == 'm') {
      // SGR 0 is the terminal's default attribute; any other is one a test
      // leaves set, as a shell may.
      attributeDefault_ = params.empty() || params == "0";
    } else {
      faults.push_back("unknown sequence " + params + final);
    }
    return end;
  }

  int rows_;
  int columns_;
  std::vector<std::string> grid_;
  int row_ = 0;
  int column_ = 0;
  bool pendingWrap_ = false;
  bool attributeDefault_ = false;  // unknown until SGR 0
  bool cursorVisible_ = true;
  bool applicationCursorKeys_ = false;
  bool applicationKeypad_ = false;
};

// What a program wrote, less the switches of keypad-transmit mode at its
// end: a program may switch the mode on just after its first frame.
inline std::string_view WithoutKeypadSwitchesAtEnd(std::string_view output) {
  for (;;) {
    bool cut = false;
    for (std::string_view keypadSwitch : {"\x1b[?1h", "\x1b[?1l", "\x1b=", "\x1b>"}) {
      if (output.ends_with(keypadSwitch)) {
        output.remove_suffix(keypadSwitch.size());
        cut = true;
      }
    }
    if (!cut) return output;
  }
}

}  // namespace zavelo::testing
