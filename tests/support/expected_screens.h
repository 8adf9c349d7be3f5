// The screens the user must see, from the golden files in tests/e2e/expected:
// each is one screen as the terminal shows it, 25 rows with their trailing
// blanks removed ("menu.txt", "recipe07-page1.txt", "closing.txt"). They
// were written once from the program's screens and read against what each
// screen must say; a screen changed on purpose has its file changed by hand.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zavelo::expected {

using Rows = std::vector<std::string>;

inline constexpr int kRecipes = 20;
inline constexpr int kScreenRows = 25;

// The file's rows; none when it is missing.
inline Rows ScreenFile(const std::string& name) {
  std::ifstream in(std::string(ZAVELO_EXPECTED_DIR) + "/" + name);
  Rows rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

inline std::string PageFile(int recipe, int page) {
  char name[32];
  std::snprintf(name, sizeof name, "recipe%02d-page%d.txt", recipe, page);
  return name;
}

inline Rows Page(int recipe, int page) { return ScreenFile(PageFile(recipe, page)); }

// A recipe's pages in order: its files from page 1 on.
inline std::vector<Rows> PagesOf(int recipe) {
  std::vector<Rows> pages;
  for (int page = 1;; ++page) {
    Rows rows = Page(recipe, page);
    if (rows.empty()) return pages;
    pages.push_back(std::move(rows));
  }
}

// Recipe 1's first page takes its reply right after its prompt; every other
// page on the row below the prompt.
inline bool ReplyAfterPrompt(int recipe, int page) { return recipe == 1 && page == 1; }

// The row a page's prompt stands on: its last row with text.
inline int PromptRow(const Rows& rows) {
  int row = static_cast<int>(rows.size());
  while (row > 0 && rows[row - 1].empty()) --row;
  return row;
}

// What redirected output gets of a screen: each row above the one the reply
// is typed on, with CR LF.
inline std::string Lines(const Rows& rows, int replyRow) {
  std::string text;
  for (int row = 1; row < replyRow; ++row) text += rows[row - 1] + "\r\n";
  return text;
}

// A page's reply row: its prompt's row or the one below.
inline int ReplyRow(const Rows& page, int recipe, int number) {
  return PromptRow(page) + (ReplyAfterPrompt(recipe, number) ? 0 : 1);
}

}  // namespace zavelo::expected
