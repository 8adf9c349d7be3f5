#include "checks.h"

#include <algorithm>
#include <cstdio>

namespace zavelo::explore {

namespace {

// The cut to the width comes first because it can leave new blanks at the end: "AB  CD" in 4
// columns becomes "AB  " and then "AB".
std::string Clip(const std::string& row, int columns) {
  std::string text = row.substr(0, static_cast<std::size_t>(columns));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The twin's row as a terminal of the view's size shows it.
std::string Wanted(const TwinState& twin, int row, const View& view) {
  // The twin has 25 rows, so on a taller terminal everything below them must be empty.
  return row <= 25 ? Clip(twin.rows[static_cast<std::size_t>(row - 1)], view.columns) : "";
}

std::string RowDiffers(int row, const std::string& want, const std::string& shown) {
  return "  row " + std::to_string(row) + ": twin  '" + want + "'\n         shown '" + shown + "'\n";
}

// On a terminal too small for the program, its top row says so, in the
// longest wording that fits (the shortest, cut, on one narrower than 20).
std::string Notice(const View& view) {
  std::string size = std::to_string(view.columns) + "x" + std::to_string(view.height);
  const std::string wordings[] = {
      "zavelo: needs a terminal of 80x24 or more; this one is " + size,
      "zavelo: needs 80x24 or more; this is " + size,
      "needs 80x24; this is " + size,
      "needs 80x24: " + size,
  };
  for (const std::string& wording : wordings) {
    if (wording.size() <= static_cast<std::size_t>(view.columns)) return wording;
  }
  return Clip(wordings[3], view.columns);
}

}  // namespace

Miss ForegroundMiss(const TwinState& twin, const std::optional<std::size_t>& pauseMark, const View& view) {
  if (!view.raw) return {"the terminal is not in raw mode", ""};
  if (!view.keypadAll) return {"keypad-transmit mode is off", ""};
  if (twin.paused && pauseMark) {
    if (view.output == *pauseMark) return {};
    return {"drawn while paused", std::to_string(view.output - *pauseMark) + " bytes since the pause began\n"};
  }
  int first = 1;
  // A pause that began on a terminal too small holds its notice: drawing
  // stops, and a resize meanwhile is drawn when the pause ends. At the
  // pause's first quiet point the top row may give a size the terminal
  // had then; once the pause ends, the notice must be the size's, or gone.
  bool staleNotice = twin.paused && !pauseMark && !view.rows.empty() &&
                     (view.rows[0].starts_with("zavelo: needs ") || view.rows[0].starts_with("needs 80x24"));
  if (staleNotice) first = 2;
  if (view.small() && !staleNotice) {
    bool notice = !view.rows.empty() && view.rows[0] == Notice(view);
    // A resize that came just after the keys that paused may have come
    // after the pause took hold, which holds it undrawn: at the pause's
    // first quiet point the screen may be the one from before the resize.
    // The notice is checked once the pause ends.
    if (!notice && twin.paused && !pauseMark) return {};
    if (!notice) {
      return {"the top row does not give the terminal's size",
              "  row 1: want  '" + Notice(view) + "'\n         shown '" + (view.rows.empty() ? "" : view.rows[0]) +
                  "'\n"};
    }
    first = 2;
  }
  std::string rows;
  for (int row = first; row <= view.height; ++row) {
    std::string want = Wanted(twin, row, view);
    const std::string& shown = view.rows[static_cast<std::size_t>(row - 1)];
    if (shown != want) rows += RowDiffers(row, want, shown);
  }
  if (!rows.empty()) return {"the screen differs from the twin's", rows};
  if (view.bells != twin.beeps) {
    return {"the bells are not the twin's",
            "  the twin beeped " + std::to_string(twin.beeps) + " times, the terminal got " +
                std::to_string(view.bells) + " bells\n"};
  }
  // On a small terminal the cursor stays in view, as near its place as it can.
  int row = std::clamp(twin.cursorRow, 1, std::min(view.height, 25));
  int column = std::clamp(twin.cursorColumn, 1, std::min(view.columns, 80));
  if (view.cursorRow != row || view.cursorColumn != column) {
    return {"the cursor is not where the twin's is",
            "  twin's at " + std::to_string(row) + "," + std::to_string(column) + "\n"};
  }
  if (view.cursorShown != twin.cursorVisible) {
    return {twin.cursorVisible ? "the cursor is hidden" : "the cursor is shown", ""};
  }
  return {};
}

bool ShellPromptClean(const View& view) {
  int last = static_cast<int>(view.rows.size());
  while (last > 0 && view.rows[static_cast<std::size_t>(last - 1)].empty()) --last;
  if (last == 0) return false;
  const std::string& row = view.rows[static_cast<std::size_t>(last - 1)];
  bool prompt = view.small() ? row.starts_with("$ ") || row == "$" : row == "$";
  // The rows come without their trailing blanks, so it is the cursor in column 3 that shows the
  // blank after the "$". On a small terminal, other text may follow the prompt on its row.
  return prompt && view.cursorRow == last && view.cursorColumn == 3;
}

std::string ScreenAtTheEnd(const TwinState& twin, const View& view, bool shell) {
  // Without a shell, 26 lets the loop compare all 25 rows. With one, the prompt takes the cursor's
  // row if that is still at column 1, and the next row otherwise: a cursor at 17,20 puts it on row
  // 18, and rows 1 to 17 are compared.
  int prompt = !shell ? 26 : twin.cursorColumn == 1 ? twin.cursorRow : twin.cursorRow + 1;
  std::string rows;
  for (int row = 1; row < prompt && row <= view.height && row <= 25; ++row) {
    const std::string& want = twin.rows[static_cast<std::size_t>(row - 1)];
    const std::string& shown = view.rows[static_cast<std::size_t>(row - 1)];
    if (shown != want) rows += RowDiffers(row, want, shown);
  }
  if (shell && prompt <= view.height && view.rows[static_cast<std::size_t>(prompt - 1)] != "$") {
    rows += "  the shell's prompt is not on row " + std::to_string(prompt) + "\n";
  }
  return rows;
}

std::string JobsDiffer(const std::vector<print_test::CapturedJob>& jobs, const std::vector<TwinJob>& want) {
  std::string differ;
  if (jobs.size() != want.size()) {
    differ = "  the twin printed " + std::to_string(want.size()) + " jobs, the print system got " +
             std::to_string(jobs.size()) + "\n";
  }
  // Only jobs that both sides have are compared one by one; a missing or extra one shows in the
  // counts above.
  for (std::size_t i = 0; i < std::min(jobs.size(), want.size()); ++i) {
    std::string job = "  job " + std::to_string(i + 1);
    if (jobs[i].text != want[i].text) {
      differ += job + ": twin  '" + Printable(want[i].text) + "'\n         printed '" + Printable(jobs[i].text) + "'\n";
    }
    if (jobs[i].title != want[i].title) {
      differ += job + " titled '" + jobs[i].title + "', the twin's '" + want[i].title + "'\n";
    }
  }
  return differ;
}

std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    // The backslash is escaped as well, so that \x1b in a report can only mean the byte and not
    // four printed characters.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    }
  }
  return text;
}

std::string Dump(const View& view) {
  std::string text = "  terminal " + std::to_string(view.columns) + "x" + std::to_string(view.height) +
                     ", cursor " + std::to_string(view.cursorRow) + "," + std::to_string(view.cursorColumn) +
                     (view.cursorShown ? " shown" : " hidden") + (view.keypadAll ? ", keypad on" : "") +
                     (view.keypadAny && !view.keypadAll ? ", keypad half on" : "") +
                     (view.raw ? ", raw" : ", not raw") + ", " + std::to_string(view.output) + " bytes\n";
  for (std::size_t row = 0; row < view.rows.size(); ++row) {
    char number[24];
    std::snprintf(number, sizeof number, "%3zu|", row + 1);
    text += "  " + std::string(number) + view.rows[row] + "\n";
  }
  return text;
}

}  // namespace zavelo::explore
