// Every recipe can be cooked as written: it names what it makes, lists what
// its directions use, gives a time for every bake, chill and rise, bakes at a
// stated temperature to a stated sign of doneness, heats the oven before the
// dough would have to wait for it, says how to keep what spoils, and leaves
// no amount that can be misread.
//
// A page is read as a cook reads it (Read below): which lines list the
// ingredients and which give the directions, and where a line of two
// columns holds two entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace zavelo::testing {
namespace {

// What each recipe is, as a cook would sort it.
struct Dish {
  int number;
  bool bakes;      // it goes in the oven
  bool keepsCold;  // built on eggs, cream or cream cheese and not shelf-stable
};

void PrintTo(const Dish& dish, std::ostream* out) { *out << "recipe " << dish.number; }

constexpr Dish kDishes[] = {
    {1, true, false},   {2, false, true},   {3, true, true},    {4, true, false},
    {5, false, false},  {6, true, true},    {7, false, true},   {8, false, true},
    {9, true, false},   {10, true, false},  {11, true, false},  {12, true, false},
    {13, false, false}, {14, false, false}, {15, true, true},   {16, true, false},
    {17, true, false},  {18, true, true},   {19, true, true},   {20, false, true},
};

// A recipe's text, sorted: the title, the ingredient entries (one per
// ingredient, continuations joined on) and the sentences of the directions.
struct RecipeText {
  std::string title;
  std::vector<std::string> entries;
  std::vector<std::string> sentences;
};

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Sentences(const std::string& text) {
  std::vector<std::string> out;
  std::string sentence;
  for (std::size_t i = 0; i < text.size(); ++i) {
    sentence += text[i];
    const bool end = text[i] == '.' || text[i] == '!' || text[i] == '?';
    if (end && (i + 1 == text.size() || text[i + 1] == ' ')) {
      out.push_back(Trim(sentence));
      sentence.clear();
    }
  }
  if (!Trim(sentence).empty()) out.push_back(Trim(sentence));
  return out;
}

// A heading, a title or a rule: a line without a lower-case letter, or the
// one that begins the list of ingredients.
bool IsHeading(std::string_view line) {
  return line.starts_with("Ingr") ||
         std::none_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsRule(std::string_view line) {
  return !line.empty() && (line.front() == '-' || line.front() == '=') &&
         line.find_first_not_of(line.front()) == std::string_view::npos;
}

// The entries of an ingredient line: one, or two where a run of blanks parts
// them; the blanks a line begins with are kept, as they tell a continuation.
std::vector<std::string_view> Entries(std::string_view line) {
  const std::size_t text = line.find_first_not_of(' ');
  const std::size_t gap = line.find("  ", text);
  if (gap == std::string_view::npos) return {line};
  return {line.substr(0, gap), line.substr(line.find_first_not_of(' ', gap))};
}

// A page's first line is its title or a heading. Its ingredients run from
// its "Ingredients" heading to its last rule; everything else that is not a
// heading is directions. An ingredient entry
// begins with its amount or a capital; a left entry indented, or a right one
// beginning in lower case, carries on the entry above it in its column.
void ReadPage(const browser::Page& page, RecipeText& text, std::string& directions) {
  std::size_t list = page.lines.size();
  std::size_t lastRule = 0;
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    if (page.lines[i].starts_with("Ingr") && list == page.lines.size()) list = i;
    if (IsRule(page.lines[i])) lastRule = i;
  }
  std::size_t left = 0, right = 0;  // the entries a continuation carries on
  for (std::size_t i = 1; i < page.lines.size(); ++i) {
    const std::string_view line = page.lines[i];
    if (line.empty() || IsHeading(line) || IsRule(line)) continue;
    if (i < list || i > lastRule) {
      directions += std::string(line) + " ";
      continue;
    }
    const std::vector<std::string_view> entries = Entries(line);
    if (line.front() == ' ' && !text.entries.empty()) {
      text.entries[left] += " " + Trim(entries[0]);
    } else {
      left = text.entries.size();
      text.entries.push_back(Trim(entries[0]));
    }
    if (entries.size() < 2) continue;
    const std::string_view entry = entries[1];
    if (entry.front() >= 'a' && entry.front() <= 'z' && !text.entries.empty()) {
      text.entries[right] += " " + Trim(entry);
    } else {
      right = text.entries.size();
      text.entries.push_back(Trim(entry));
    }
  }
}

RecipeText Read(int number) {
  const browser::Recipe& recipe = catalogue::Catalogue().recipe(number);
  RecipeText text{std::string(recipe.title()), {}, {}};
  std::string directions;
  for (const browser::Page& page : recipe.pages) ReadPage(page, text, directions);
  text.sentences = Sentences(directions);
  return text;
}

std::string Report(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& problem : problems) out += "\n  " + problem;
  return out;
}

bool Has(const std::string& text, const char* pattern) {
  return std::regex_search(text, std::regex(pattern, std::regex::icase));
}

bool AnyHas(const std::vector<std::string>& texts, const char* pattern) {
  for (const std::string& text : texts) {
    if (Has(text, pattern)) return true;
  }
  return false;
}

// Foods that a direction may name; whatever it names must be in the list.
// Each is the start of a word, so "pecan" stands for "pecans" and for "pecan
// halves" alike.
constexpr const char* kFoods[] = {
    "powdered sugar", "brown sugar", "colored sugar", "sugar", "chocolate",
    "sour cream", "cream cheese", "cream of tartar", "corn syrup", "lemon juice",
    "pineapple juice", "vanilla", "cinnamon", "nutmeg", "cloves", "cayenne",
    "raisin", "walnut", "pecan", "almond", "nuts", "parsley", "cracker",
    "lettuce", "milk", "butter", "egg", "flour", "salt", "baking powder", "soda",
    "oil", "yeast", "water", "gelatin", "marshmallow", "banana", "carrot",
    "apricot", "cherries", "berries", "preserves",
};

constexpr const char* kTime = R"(\b\d+ (to \d+ )?(seconds?|minutes?|hours?)\b|\bovernight\b)";
constexpr const char* kBakeStep = R"(\bbake (for )?(about )?\d)";
constexpr const char* kOvenHeat = R"(\boven to \d{3} F\b)";
constexpr const char* kRise = R"(\brise\b)";

void CheckYield(const RecipeText& text, std::vector<std::string>& problems) {
  std::vector<std::string> all = text.sentences;
  all.push_back(text.title);
  all.insert(all.end(), text.entries.begin(), text.entries.end());
  if (!AnyHas(all, R"(\b(makes|serves) (about )?\d+\b|\b\d+ (servings|bars)\b|)"
                   R"(\bfrosts\b.*\blayers\b)")) {
    problems.push_back("no yield: no servings, pieces or cake size");
  }
}

void CheckList(const RecipeText& text, std::vector<std::string>& problems) {
  std::string list;
  for (const std::string& entry : text.entries) list += entry + "\n";
  for (const char* food : kFoods) {
    const std::string word = std::string(R"(\b)") + food;
    for (const std::string& sentence : text.sentences) {
      if (Has(sentence, word.c_str()) && !Has(list, food)) {
        problems.push_back(std::string("\"") + food + "\" is not in the list: " + sentence);
        break;
      }
    }
  }
  // What is beaten must be soft; the list says so before the cook starts.
  for (const char* food : {"cream cheese", "butter"}) {
    bool beaten = false, softened = false;
    for (const std::string& sentence : text.sentences) {
      beaten = beaten || (Has(sentence, R"(\bbeat)") && Has(sentence, food));
    }
    for (const std::string& entry : text.entries) {
      softened = softened || (Has(entry, food) && Has(entry, R"(\bsoft)"));
    }
    if (beaten && !softened) {
      problems.push_back(std::string("the directions beat the ") + food +
                         " but the list does not say to soften it");
    }
  }
  // "3 packages (8 oz)" reads as 8 oz in all.
  const std::regex several(R"(\b([2-9]|\d\d+) (packages|cans|jars|containers) \(([^)]*)\))");
  for (const std::string& entry : text.entries) {
    std::smatch match;
    if (std::regex_search(entry, match, several) &&
        match[3].str().find("each") == std::string::npos) {
      problems.push_back("the weight reads as all of them together: " + entry);
    }
  }
}

void CheckTimes(const Dish& dish, const RecipeText& text, std::vector<std::string>& problems) {
  int firstBake = -1, firstHeat = -1, lastRise = -1;
  for (int i = 0; i < static_cast<int>(text.sentences.size()); ++i) {
    const std::string& sentence = text.sentences[static_cast<std::size_t>(i)];
    if (Has(sentence, R"(\bchill\b)") || Has(sentence, kRise)) {
      if (!Has(sentence, kTime)) problems.push_back("no time: " + sentence);
    }
    if (Has(sentence, kBakeStep)) {
      if (firstBake < 0) firstBake = i;
      if (!Has(sentence, R"(\buntil\b)")) problems.push_back("no sign of doneness: " + sentence);
    }
    if (Has(sentence, kOvenHeat) && firstHeat < 0) firstHeat = i;
    if (Has(sentence, kRise)) lastRise = i;
  }
  if (!dish.bakes) {
    if (firstBake >= 0 || firstHeat >= 0) problems.push_back("an oven in a dish that is not baked");
    return;
  }
  if (firstBake < 0) problems.push_back("no bake step with a time");
  if (firstHeat < 0) {
    problems.push_back("no oven temperature in F");
  } else {
    if (firstHeat > firstBake) problems.push_back("the oven is heated after the first bake step");
    if (lastRise >= 0 && firstHeat > lastRise) {
      problems.push_back("the oven is heated only after the last rise, so the dough over-rises");
    }
  }
  std::vector<std::string> all = text.sentences;
  all.insert(all.end(), text.entries.begin(), text.entries.end());
  if (!AnyHas(all, R"(\b\d+(x\d+)?-inch\b|\bbaking sheets?\b)")) {
    problems.push_back("no pan size or baking sheet");
  }
}

void CheckKeeping(const Dish& dish, const RecipeText& text, std::vector<std::string>& problems) {
  if (dish.keepsCold && !AnyHas(text.sentences, R"(\brefrigerat|\bkeep chilled\b)")) {
    problems.push_back("no word on keeping it cold");
  }
}

class CookableTest : public ::testing::TestWithParam<Dish> {};

TEST_P(CookableTest, CanBeCookedAsWritten) {
  const Dish& dish = GetParam();
  const RecipeText text = Read(dish.number);
  ASSERT_FALSE(text.sentences.empty()) << "no directions found";
  std::vector<std::string> problems;
  CheckYield(text, problems);
  CheckList(text, problems);
  CheckTimes(dish, text, problems);
  CheckKeeping(dish, text, problems);
  EXPECT_TRUE(problems.empty()) << "recipe " << dish.number << ":" << Report(problems);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CookableTest, ::testing::ValuesIn(kDishes),
                         [](const ::testing::TestParamInfo<Dish>& info) {
                           return "Recipe" + std::to_string(info.param.number);
                         });

}  // namespace
}  // namespace zavelo::testing
