#include "golden.h"

#include <algorithm>
#include <filesystem>

#include "expected_screens.h"

namespace zavelo::explore {

namespace {

struct Golden {
  std::string name;
  expected::Rows rows;
  int prompt = 0;  // the row of its prompt, its last with text
};

const std::vector<Golden>& Goldens() {
  static const std::vector<Golden> goldens = [] {
    std::vector<Golden> all;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ZAVELO_EXPECTED_DIR, error)) {
      if (entry.path().extension() != ".txt") continue;
      std::string name = entry.path().filename().string();
      expected::Rows rows = expected::ScreenFile(name);
      rows.resize(expected::kScreenRows);
      all.push_back({name, rows, expected::PromptRow(rows)});
    }
    std::sort(all.begin(), all.end(), [](const Golden& a, const Golden& b) { return a.name < b.name; });
    return all;
  }();
  return goldens;
}

std::string Row(const std::vector<std::string>& rows, int row) {
  return row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
}

// How many of the file's rows with text above its prompt the screen shows.
int Shared(const Golden& golden, const std::vector<std::string>& rows, int& of) {
  int shared = 0;
  of = 0;
  for (int row = 1; row < golden.prompt; ++row) {
    if (Row(golden.rows, row).empty()) continue;
    ++of;
    shared += Row(rows, row) == Row(golden.rows, row);
  }
  return shared;
}

}  // namespace

std::string GoldenDiffers(const std::vector<std::string>& rows) {
  const Golden* best = nullptr;
  int bestShared = 0;
  for (const Golden& golden : Goldens()) {
    int of = 0;
    int shared = Shared(golden, rows, of);
    // Enough to tell it from the others, few enough that a fault in most
    // of its rows still leaves it known.
    if (shared >= std::max(3, (of + 3) / 4) && shared > bestShared) {
      best = &golden;
      bestShared = shared;
    }
  }
  if (best == nullptr) return {};
  std::string differ;
  auto differs = [&](int row, const std::string& why) {
    differ += "  row " + std::to_string(row) + ": " + best->name + " '" + Row(best->rows, row) + "'\n         shown" +
              std::string(best->name.size() - 4, ' ') + "'" + Row(rows, row) + "'" + why + "\n";
  };
  for (int row = 1; row < best->prompt; ++row) {
    if (Row(rows, row) != Row(best->rows, row)) differs(row, "");
  }
  // The prompt's row may go on with the reply, and so may the row below it
  // (where most pages take theirs), a long reply the rows after a full one,
  // and a refused reply with "Redo from start" and the prompt again.
  const std::string& prompt = Row(best->rows, best->prompt);
  if (!Row(rows, best->prompt).starts_with(prompt)) differs(best->prompt, " (the prompt)");
  for (int row = best->prompt + 2; row <= expected::kScreenRows; ++row) {
    const std::string& shown = Row(rows, row);
    bool again = shown == "Redo from start" || (!prompt.empty() && shown.starts_with(prompt));
    if (!shown.empty() && !again && Row(rows, row - 1).size() < 80) differs(row, " (below the reply)");
  }
  return differ;
}

}  // namespace zavelo::explore
