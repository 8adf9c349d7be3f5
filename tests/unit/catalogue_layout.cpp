/*
 * Builds descriptions of how recipe pages must be laid out and compares catalogue data with them,
 * returning the differences as readable messages. Small builders nest into one another: a
 * LineShape goes into a LineRange, ranges and a prompt into a PageLayout, pages into a
 * RecipeLayout. CheckRecipe then walks that structure down through CheckPage to CheckLine, and the
 * helpers on the way append to a vector of problems owned by the caller above them.
 * CheckCatalogueInvariants needs no layout: it holds the whole catalogue to fixed counts and
 * limits. Lines, pages and character positions count from 1, so indexing into the data subtracts
 * 1.
 */
#include "catalogue_layout.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <utility>

namespace zavelo::catalogue_layout {

using browser::PromptForm;
using browser::PromptKind;

// --- Notation ------------------------------------------------------------

LineShape Title() {
  // The text stays empty here and recipeTitle marks the shape as a placeholder; Recipe() fills it
  // in later, so a title is written once per recipe and not again in its first page's ranges.
  LineShape shape{LineKind::Title, ""};
  shape.recipeTitle = true;
  return shape;
}
LineShape Title(std::string text) {
  return {LineKind::Title, std::move(text)};
}
LineShape Heading(std::string text) {
  return {LineKind::Heading, std::move(text)};
}
// Pads the left heading with blanks up to the column before position, then appends the right one.
// With left "AB" and position 5 the text becomes "AB", two blanks, then right starting at position
// 5. The resize also cuts: a left heading longer than position - 1 loses its end. position must be
// at least 1, as a negative size would convert to a huge one.
LineShape HeadingRow(std::string left, int position, std::string right) {
  std::string text = std::move(left);
  text.resize(static_cast<std::size_t>(position - 1), ' ');
  return Heading(text + right);
}
// count must not be negative: the cast to an unsigned size would turn it into an enormous length.
LineShape Rule(int count, char character) {
  return {LineKind::Rule, std::string(static_cast<std::size_t>(count),
                                      character)};
}
LineShape Empty() { return {LineKind::Empty, ""}; }
LineShape OneColumn() { return {LineKind::OneColumn, ""}; }
// The 0 is the indent, so the left entry must start at position 1; rightPosition is the 1-based
// position where the right entry must start.
LineShape TwoColumns(int rightPosition) {
  return {LineKind::TwoColumns, "", 0, rightPosition};
}
// blockColumn is where the right column of the surrounding block starts. No entry is expected
// there, but CheckLine uses it to keep the left text from running into that column.
LineShape LeftOnly(int blockColumn) {
  return {LineKind::LeftOnly, "", 0, blockColumn};
}
// Shares the TwoColumns kind with an ordinary row; a positive indent is all that tells a
// continuation apart, both in the check and in the wording of KindName.
LineShape LeftContinuation(int indent, int rightPosition) {
  return {LineKind::TwoColumns, "", indent, rightPosition};
}
LineShape LeftContinuationOnly(int indent, int blockColumn) {
  return {LineKind::LeftOnly, "", indent, blockColumn};
}
// The left entry is still required to start at position 1 and the right text at rightPosition,
// just as for TwoColumns. The flag changes only how a problem is worded.
LineShape RightContinuation(int rightPosition) {
  LineShape shape = TwoColumns(rightPosition);
  shape.rightContinuation = true;
  return shape;
}
LineShape Note() { return {LineKind::Note, ""}; }
LineShape Direction() { return {LineKind::Direction, ""}; }

LineRange Line(int line, LineShape shape) {
  return {line, line, std::move(shape)};
}
LineRange Lines(int first, int last, LineShape shape) {
  return {first, last, std::move(shape)};
}

PromptLayout Prompt(PromptKind kind, PromptForm form, std::string text) {
  return {kind, form, std::move(text)};
}

PageLayout Page(int lineCount, std::vector<LineRange> ranges,
                PromptLayout prompt) {
  return {lineCount, std::move(ranges), std::move(prompt)};
}

RecipeLayout Recipe(int number, std::string menuLabel, std::string title,
                    std::vector<PageLayout> pages) {
  // An empty page list has no front() to take. Only the first page is searched, so a Title()
  // placeholder on a later page would keep its empty text and be compared with that.
  if (!pages.empty()) {
    for (LineRange& range : pages.front().ranges) {
      // Copied, not moved, because several ranges may carry the mark and the return below still
      // needs title for the layout itself.
      if (range.shape.recipeTitle) range.shape.text = title;
    }
  }
  return {number, std::move(menuLabel), std::move(title), std::move(pages)};
}

// --- Checks ----------------------------------------------------------------

namespace {

// Widths in characters, both inclusive: an ingredient line of 74 passes and one of 75 is reported,
// while other lines may go up to 77. Not to be confused with kMaxLines further down, which counts
// the lines of a page.
constexpr std::size_t kMaxLine = 77;
constexpr std::size_t kMaxIngredientLine = 74;

std::string Num(std::size_t n) { return std::to_string(n); }
std::string Num(int n) { return std::to_string(n); }

// The text between double quotes, with anything unprintable as \xNN.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and print as a long
    // sign-extended number; as unsigned char it gives two hex digits. A tab, for example, comes
    // out as \x09.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out + "\"";
}

std::string CharName(char c) { return std::string("'") + c + "'"; }

const char* Name(PromptKind kind) {
  return kind == PromptKind::Continue ? "Continue" : "Finish";
}
const char* Name(PromptForm form) {
  return form == PromptForm::SameLine ? "SameLine" : "NextLine";
}

// Continuation lines are built on these same kinds, so they too fall under the narrower ingredient
// limit in CheckCharacters.
bool IsIngredient(LineKind kind) {
  return kind == LineKind::OneColumn || kind == LineKind::TwoColumns ||
         kind == LineKind::LeftOnly;
}

std::string KindName(const LineShape& shape) {
  switch (shape.kind) {
    case LineKind::Title: return "a title";
    case LineKind::Heading: return "a heading";
    case LineKind::Rule: return "a rule";
    case LineKind::Empty: return "an empty line";
    case LineKind::OneColumn: return "a one-column ingredient line";
    case LineKind::TwoColumns:
      if (shape.rightContinuation) return "a right continuation";
      return shape.indent > 0 ? "a left continuation"
                             : "a two-column ingredient line";
    case LineKind::LeftOnly:
      return shape.indent > 0 ? "a left continuation (left entry only)"
                             : "an ingredient line (left entry only)";
    case LineKind::Note: return "a note line";
    case LineKind::Direction: return "a direction line";
  }
  // Reached only by a value outside the cases above, so that the function returns a string
  // whatever kind holds.
  return "a line";
}

// A line of blanks alone gives its full size, and an empty line gives 0; callers that need text
// must test for the empty line themselves.
std::size_t LeadingBlanks(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// Where a misplaced right entry actually starts: the word after the widest
// run of two or more blanks past the left entry (nearest to `expected` on a
// tie). Only used to word a problem; the check itself is exact.
std::optional<std::size_t> FindRightEntry(std::string_view line,
                                          std::size_t leftStart,
                                          std::size_t expected) {
  std::optional<std::size_t> best;
  // Starting at 1 means a run must have at least two blanks to win, so the single blanks between
  // the words of an entry are never taken for the gap between columns.
  std::size_t bestRun = 1;
  std::size_t bestDistance = 0;
  // Starting one past the left entry's first character keeps the indent of a continuation from
  // counting as a gap.
  for (std::size_t i = leftStart + 1; i < line.size(); ++i) {
    // Stops only at the first character of a word. In "1 cup sugar   2 eggs" the "2" has three
    // blanks before it and stands at index 14, so the result is position 15; "cup", "sugar" and
    // "eggs" follow single blanks and are passed over.
    if (line[i] == ' ' || line[i - 1] != ' ') continue;
    std::size_t run = 0;
    while (run < i && line[i - 1 - run] == ' ') ++run;
    const std::size_t position = i + 1;
    const std::size_t distance =
        position > expected ? position - expected : expected - position;
    // The distance is compared only once a best exists, as bestDistance means nothing before that.
    // When both run and distance are equal, the earlier word stays.
    if (run > bestRun || (best && run == bestRun && distance < bestDistance)) {
      best = position;
      bestRun = run;
      bestDistance = distance;
    }
  }
  return best;
}

// Rules every line keeps: printable ASCII, no trailing blank, its length.
void CheckCharacters(std::string_view line, const LineShape& shape,
                     const std::string& where,
                     std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x20 || byte > 0x7E) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", byte);
      problems.push_back(where + "character " + hex + " at position " +
                         Num(i + 1) + " is not printable ASCII");
      // One report per line is enough: a line with many bad bytes would otherwise bury the other
      // problems.
      break;
    }
  }
  // The test for empty comes first because back() must not be called on an empty view.
  if (!line.empty() && line.back() == ' ') {
    problems.push_back(where + "ends with a blank");
  }
  if (IsIngredient(shape.kind)) {
    if (line.size() > kMaxIngredientLine) {
      problems.push_back(where + Num(line.size()) +
                         " characters, ingredient lines hold at most " +
                         Num(kMaxIngredientLine));
    }
  } else if (line.size() > kMaxLine) {
    problems.push_back(where + Num(line.size()) + " characters, at most " +
                       Num(kMaxLine));
  }
}

// The left entry starts after exactly shape.indent blanks.
void CheckLeftStart(std::size_t leading, const LineShape& shape,
                    const std::string& where,
                    std::vector<std::string>& problems) {
  const auto indent = static_cast<std::size_t>(shape.indent);
  // The match is exact, so an indent that is too deep is reported as well as one that is too
  // shallow.
  if (leading == indent) return;
  if (indent == 0) {
    problems.push_back(where + "left entry starts at position " +
                       Num(leading + 1) + ", expected 1");
  } else {
    problems.push_back(where + "left continuation indented " + Num(leading) +
                       " blanks, expected " + Num(indent));
  }
}

void CheckLine(std::string_view line, const LineShape& shape,
               const std::string& where, std::vector<std::string>& problems) {
  // Runs before the switch, so that the general rules are applied to lines of each kind, including
  // those whose case returns early.
  CheckCharacters(line, shape, where, problems);
  const std::size_t leading = LeadingBlanks(line);
  switch (shape.kind) {
    case LineKind::Title:
    case LineKind::Heading:
      if (line != shape.text) {
        problems.push_back(where +
                           (shape.kind == LineKind::Title ? "title " : "heading ") +
                           Quote(line) + ", expected " + Quote(shape.text));
      }
      return;
    case LineKind::Rule:
      if (line != shape.text) {
        // A rule built with a count of 0 has no first character to read, so the message falls back
        // on a dash.
        const char c = shape.text.empty() ? '-' : shape.text.front();
        // A line made of one repeated character is described by its length and character, which
        // shows a miscounted rule at once: 8 dashes where 10 belong reads "rule of 8 '-', expected
        // 10 '-'". Anything else is quoted in full.
        if (!line.empty() &&
            line.find_first_not_of(line.front()) == std::string_view::npos) {
          problems.push_back(where + "rule of " + Num(line.size()) + " " +
                             CharName(line.front()) + ", expected " +
                             Num(shape.text.size()) + " " + CharName(c));
        } else {
          problems.push_back(where + Quote(line) + ", expected a rule of " +
                             Num(shape.text.size()) + " " + CharName(c));
        }
      }
      return;
    case LineKind::Empty:
      if (!line.empty()) {
        problems.push_back(where + Quote(line) + ", expected an empty line");
      }
      return;
    case LineKind::OneColumn:
    case LineKind::Note:
    case LineKind::Direction:
      if (line.empty()) {
        problems.push_back(where + "empty, expected " + KindName(shape));
      } else if (leading > 0) {
        problems.push_back(where + "starts at position " + Num(leading + 1) +
                           ", expected 1");
      }
      return;
    case LineKind::LeftOnly: {
      if (line.empty()) {
        problems.push_back(where + "empty, expected " + KindName(shape));
        return;
      }
      CheckLeftStart(leading, shape, where, problems);
      // Leaves one blank before the right column: with the column at 40, text may end at position
      // 38 at the latest and 39 stays free. The column must be at least 2, or the subtraction goes
      // negative and the cast makes the limit huge.
      const auto lastAllowed = static_cast<std::size_t>(shape.column - 2);
      if (line.size() > lastAllowed) {
        problems.push_back(where + "left entry only, but the text reaches "
                           "position " + Num(line.size()) +
                           "; it must end by position " + Num(lastAllowed) +
                           ", before the right column at " + Num(shape.column));
      }
      return;
    }
    case LineKind::TwoColumns: {
      if (line.empty()) {
        problems.push_back(where + "empty, expected " + KindName(shape));
        return;
      }
      const auto column = static_cast<std::size_t>(shape.column);
      // The left entry needs a character and a blank before the column.
      if (leading + 2 >= column) {
        problems.push_back(where + "no left entry before the right column at " +
                           Num(column) + " (text starts at position " +
                           Num(leading + 1) + ")");
        return;
      }
      CheckLeftStart(leading, shape, where, problems);
      const std::size_t at = column - 1;  // index of the right entry
      // The size is tested first so that a short line is not read past its end. One blank before
      // the column is enough here, since a long left entry may reach almost up to it; the wider
      // gap FindRightEntry asks for matters only to the message.
      if (line.size() > at && line[at] != ' ' && line[at - 1] == ' ') return;
      const std::string what =
          shape.rightContinuation ? "right continuation" : "right entry";
      if (const auto actual = FindRightEntry(line, leading, column)) {
        problems.push_back(where + what + " at position " + Num(*actual) +
                           ", expected " + Num(column));
      } else {
        problems.push_back(where + "no " + what + ", expected one at position " +
                           Num(column));
      }
      return;
    }
  }
}

std::string PageName(int recipe, int page) {
  return "recipe " + Num(recipe) + " page " + Num(page);
}

// The layout itself must give each line 1..lineCount exactly one kind.
void CheckLayoutCoverage(int recipe, int page, const PageLayout& layout,
                         std::vector<std::string>& problems) {
  // The line the coming range must start at. Ranges therefore have to be listed in ascending
  // order, without gaps or overlaps.
  int next = 1;
  for (const LineRange& range : layout.ranges) {
    if (range.first != next || range.last < range.first) {
      problems.push_back("layout of " + PageName(recipe, page) + ": range " +
                         Num(range.first) + "-" + Num(range.last) +
                         " should begin at line " + Num(next));
    }
    next = range.last + 1;
  }
  if (next != layout.lineCount + 1) {
    problems.push_back("layout of " + PageName(recipe, page) +
                       ": ranges end at line " + Num(next - 1) + " of " +
                       Num(layout.lineCount));
  }
}

// Returns the first range that holds the line, or null for a line that none covers. The pointer
// leads into layout and is valid only as long as that layout is.
const LineShape* ShapeFor(const PageLayout& layout, int line) {
  for (const LineRange& range : layout.ranges) {
    if (line >= range.first && line <= range.last) return &range.shape;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> CheckPage(int recipe, int page,
                                   const PageLayout& layout,
                                   const browser::Page& data) {
  std::vector<std::string> problems;
  // The layout is checked before the data, so a mistake in the expectations is listed ahead of the
  // line problems it may cause.
  CheckLayoutCoverage(recipe, page, layout, problems);
  const std::string name = PageName(recipe, page);
  const int count = static_cast<int>(data.lines.size());
  if (count != layout.lineCount) {
    problems.push_back(name + ": " + Num(count) + " lines, expected " +
                       Num(layout.lineCount));
  }
  // Stops at the shorter of the two, so a page with a wrong number of lines still has its common
  // part compared. After a missing or extra line, the lines behind it are compared with shapes
  // meant for their neighbours and may be reported too.
  for (int i = 1; i <= count && i <= layout.lineCount; ++i) {
    const LineShape* shape = ShapeFor(layout, i);
    if (shape == nullptr) continue;  // reported as a layout problem
    CheckLine(data.lines[static_cast<std::size_t>(i - 1)], *shape,
              name + " line " + Num(i) + ": ", problems);
  }
  const std::string where = name + " prompt: ";
  if (data.prompt.text != layout.prompt.text) {
    problems.push_back(where + "text " + Quote(data.prompt.text) +
                       ", expected " + Quote(layout.prompt.text));
  }
  if (data.prompt.form != layout.prompt.form) {
    problems.push_back(where + "form " + Name(data.prompt.form) +
                       ", expected " + Name(layout.prompt.form));
  }
  if (data.prompt.kind != layout.prompt.kind) {
    problems.push_back(where + "kind " + Name(data.prompt.kind) +
                       ", expected " + Name(layout.prompt.kind));
  }
  return problems;
}

// Does not compare layout.title directly: Recipe() has copied it into the shapes marked by
// Title(), so a wrong title shows up as a line problem of the first page.
std::vector<std::string> CheckRecipe(const RecipeLayout& layout,
                                     const browser::Recipe& data) {
  std::vector<std::string> problems;
  const std::string name = "recipe " + Num(layout.number);
  if (data.number != layout.number) {
    problems.push_back(name + ": number " + Num(data.number) + ", expected " +
                       Num(layout.number));
  }
  if (data.menuLabel != layout.menuLabel) {
    problems.push_back(name + ": menu label " + Quote(data.menuLabel) +
                       ", expected " + Quote(layout.menuLabel));
  }
  const int pages = static_cast<int>(data.pages.size());
  const int expected = static_cast<int>(layout.pages.size());
  if (pages != expected) {
    problems.push_back(name + ": " + Num(pages) + " pages, expected " +
                       Num(expected));
  }
  // Pages are paired by their order, and those beyond the shorter list are covered only by the
  // count message above.
  for (int p = 0; p < pages && p < expected; ++p) {
    const auto index = static_cast<std::size_t>(p);
    for (std::string& problem :
         CheckPage(layout.number, p + 1, layout.pages[index],
                   data.pages[index])) {
      // The vector CheckPage returned is a temporary that lives until the loop ends, so its
      // strings can be moved out.
      problems.push_back(std::move(problem));
    }
  }
  return problems;
}

std::vector<std::string> CheckCatalogueInvariants(
    const browser::RecipeCatalogue& catalogue) {
  constexpr int kRecipes = 20;
  constexpr int kPages = 25;
  constexpr std::size_t kMinLines = 12;
  constexpr std::size_t kMaxLines = 21;
  // Rows include the prompt when it stands on a line of its own: 21 lines and a NextLine prompt
  // make 22 and just fit.
  constexpr std::size_t kMaxRows = 22;
  constexpr std::size_t kMinPrompt = 23;
  constexpr std::size_t kMaxPrompt = 57;
  constexpr std::size_t kMaxMenuLabel = 25;
  constexpr int kLongestRecipe = 15;  // its first page writes 21 lines

  std::vector<std::string> problems;
  if (catalogue.count() != kRecipes) {
    problems.push_back("catalogue: " + Num(catalogue.count()) +
                       " recipes, expected " + Num(kRecipes));
  }
  int totalPages = 0;
  // Runs to the actual count, not to kRecipes, so a catalogue of the wrong size is still examined
  // without asking for a recipe beyond its end.
  for (int n = 1; n <= catalogue.count(); ++n) {
    const browser::Recipe& recipe = catalogue.recipe(n);
    const std::string name = "recipe " + Num(n);
    if (recipe.number != n) {
      problems.push_back("catalogue entry " + Num(n) + ": number " +
                         Num(recipe.number) + ", expected " + Num(n));
    }
    if (recipe.menuLabel.size() > kMaxMenuLabel) {
      problems.push_back(name + ": menu label " + Quote(recipe.menuLabel) +
                         " is " + Num(recipe.menuLabel.size()) +
                         " characters, at most " + Num(kMaxMenuLabel));
    }
    const int pageCount = static_cast<int>(recipe.pages.size());
    totalPages += pageCount;
    if (pageCount < 1 || pageCount > 3) {
      problems.push_back(name + ": " + Num(pageCount) +
                         " pages, expected 1 to 3");
    }
    // The title is asked for only once the first page is known to exist and to hold a line.
    if (pageCount > 0 && !recipe.pages.front().lines.empty() &&
        recipe.menuLabel == recipe.title()) {
      problems.push_back(name + ": menu label " + Quote(recipe.menuLabel) +
                         " is the same text as the title");
    }
    for (int p = 1; p <= pageCount; ++p) {
      const browser::Page& page = recipe.pages[static_cast<std::size_t>(p - 1)];
      const std::string pageName = PageName(n, p);
      const std::size_t lines = page.lines.size();
      if (lines < kMinLines || lines > kMaxLines) {
        problems.push_back(pageName + ": " + Num(lines) + " lines, expected " +
                           Num(kMinLines) + " to " + Num(kMaxLines));
      } else if (lines == kMaxLines && !(n == kLongestRecipe && p == 1)) {
        problems.push_back(pageName + ": " + Num(lines) + " lines; only recipe " +
                           Num(kLongestRecipe) + " page 1 has " +
                           Num(kMaxLines));
      }
      const std::size_t rows =
          lines + (page.prompt.form == PromptForm::NextLine ? 1 : 0);
      if (rows > kMaxRows) {
        problems.push_back(pageName + ": " + Num(lines) +
                           " lines and the prompt row fill " + Num(rows) +
                           " rows, at most " + Num(kMaxRows));
      }
      const std::string where = pageName + " prompt: ";
      // Ties the kind of prompt to the page's place: a recipe of three pages needs Continue,
      // Continue, Finish, and a recipe of one page needs Finish alone.
      const bool last = p == pageCount;
      if (last && page.prompt.kind != PromptKind::Finish) {
        problems.push_back(where + "kind " + Name(page.prompt.kind) +
                           ", expected Finish on the recipe's last page");
      } else if (!last && page.prompt.kind != PromptKind::Continue) {
        problems.push_back(where + "kind " + Name(page.prompt.kind) +
                           ", expected Continue before the recipe's last page");
      }
      const bool first = n == 1 && p == 1;
      if (first && page.prompt.form != PromptForm::SameLine) {
        problems.push_back(where + "form " + Name(page.prompt.form) +
                           ", expected SameLine");
      } else if (!first && page.prompt.form != PromptForm::NextLine) {
        problems.push_back(where + "form " + Name(page.prompt.form) +
                           "; only recipe 1 page 1 is SameLine");
      }
      const std::size_t length = page.prompt.text.size();
      // Both ends are allowed: 23 and 57 characters pass, 22 and 58 do not. An empty prompt is
      // caught here, as the loop below has nothing to look at in it.
      if (length < kMinPrompt || length > kMaxPrompt) {
        problems.push_back(where + "text " + Quote(page.prompt.text) + " is " +
                           Num(length) + " characters, expected " +
                           Num(kMinPrompt) + " to " + Num(kMaxPrompt));
      }
      for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(page.prompt.text[i]);
        if (byte < 0x20 || byte > 0x7E) {
          problems.push_back(where + "text has a character that is not "
                             "printable ASCII at position " + Num(i + 1));
          break;
        }
      }
    }
  }
  // A sum over the whole catalogue: it catches a page lost or added even where the recipe still
  // has an allowed 1 to 3 pages, though it cannot tell which recipe that is.
  if (totalPages != kPages) {
    problems.push_back("catalogue: " + Num(totalPages) +
                       " pages in all, expected " + Num(kPages));
  }
  return problems;
}

// Each problem brings its own line break in front, so the result can be appended straight to a
// heading; with no problems it is empty.
std::string Report(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& problem : problems) out += "\n  " + problem;
  return out;
}

}  // namespace zavelo::catalogue_layout
