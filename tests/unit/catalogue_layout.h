// The screen layouts of the twenty recipes, held as data, and a checker that
// compares a page of the catalogue with its layout line by line.
//
// A layout says what each line of a page is (title, heading, rule, empty,
// ingredient line of one kind or another, note line, direction line) and how
// its prompt reads; it never says what an ingredient or a direction says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "browser/recipe.h"

namespace zavelo::catalogue_layout {

enum class LineKind {
  Title,       // exact text
  Heading,     // exact text
  Rule,        // exact text: one character repeated
  Empty,       // no characters at all
  OneColumn,   // ingredient line: one entry from position 1
  TwoColumns,  // ingredient line: left entry, blanks, right entry at `column`
  LeftOnly,    // ingredient line: left entry only, ending before `column`
  Note,        // one column of text inside an ingredient block
  Direction,   // running direction text from position 1
};

struct LineShape {
  LineKind kind;
  std::string text;  // Title, Heading, Rule: the exact line
  int indent = 0;    // blanks before the left entry (a left continuation)
  int column = 0;    // TwoColumns: where the right entry starts;
                     // LeftOnly: the block's right column
  bool rightContinuation = false;  // TwoColumns carrying on the entry above
  bool recipeTitle = false;        // Title: the recipe's own title
};

// Lines first..last (counted from 1) of a page, all of one kind.
struct LineRange {
  int first;
  int last;
  LineShape shape;
};

struct PromptLayout {
  browser::PromptKind kind;
  browser::PromptForm form;
  std::string text;
};

struct PageLayout {
  int lineCount;
  std::vector<LineRange> ranges;
  PromptLayout prompt;
};

struct RecipeLayout {
  int number;
  std::string menuLabel;
  std::string title;
  std::vector<PageLayout> pages;
};

// --- Notation of the layouts ---------------------------------------------

LineShape Title();  // the recipe's title (a first page)
LineShape Title(std::string text);
LineShape Heading(std::string text);
// A heading row with two texts: `left` at position 1, `right` at `position`.
LineShape HeadingRow(std::string left, int position, std::string right);
LineShape Rule(int count, char character);
LineShape Empty();
LineShape OneColumn();
LineShape TwoColumns(int rightPosition);
LineShape LeftOnly(int blockColumn);
LineShape LeftContinuation(int indent, int rightPosition);
LineShape LeftContinuationOnly(int indent, int blockColumn);
LineShape RightContinuation(int rightPosition);
LineShape Note();
LineShape Direction();

LineRange Line(int line, LineShape shape);
LineRange Lines(int first, int last, LineShape shape);

PromptLayout Prompt(browser::PromptKind kind, browser::PromptForm form,
                    std::string text);

PageLayout Page(int lineCount, std::vector<LineRange> ranges,
                PromptLayout prompt);

// Fills the first page's Title() with `title`.
RecipeLayout Recipe(int number, std::string menuLabel, std::string title,
                    std::vector<PageLayout> pages);

// The twenty layouts, recipe n at index n - 1.
const std::vector<RecipeLayout>& CatalogueLayouts();

// --- Checks ----------------------------------------------------------------
// Each returns readable problems, one per broken rule, each naming the
// recipe, page and line ("recipe 9 page 1 line 9: right entry at position
// 39, expected 40"); an empty list means the data keeps the layout.

std::vector<std::string> CheckPage(int recipe, int page,
                                   const PageLayout& layout,
                                   const browser::Page& data);

std::vector<std::string> CheckRecipe(const RecipeLayout& layout,
                                     const browser::Recipe& data);

// The rules that hold over the whole catalogue, whatever the layouts say:
// twenty recipes numbered in order, 25 pages, line counts, rows on screen,
// prompt kinds and forms, prompt and menu label lengths.
std::vector<std::string> CheckCatalogueInvariants(
    const browser::RecipeCatalogue& catalogue);

// The problems, one per line, for a failure message.
std::string Report(const std::vector<std::string>& problems);

}  // namespace zavelo::catalogue_layout
