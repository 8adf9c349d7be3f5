/*
 * Reads tables of cases and adds new ones to them, with ParseSequence and FormatSequence turning
 * text into sequences and back. AppendCase reads the table first, so that a known sequence is not
 * written twice.
 */
#include "cases.h"

#include <fstream>

namespace zavelo::explore {

bool ReadCases(const std::string& path, std::vector<Case>& cases, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot read " + path;
    return false;
  }
  std::string note;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty()) {
      // A blank line drops the comments gathered so far, so only those directly above a sequence
      // become its note.
      note.clear();
      continue;
    }
    if (line[0] == '#') {
      note += (note.empty() ? "" : " ") + line.substr(line.find_first_not_of("# ") == std::string::npos
                                                          ? line.size()
                                                          : line.find_first_not_of("# "));
      continue;
    }
    std::string bad;
    std::optional<Sequence> sequence = ParseSequence(line, bad);
    if (!sequence) {
      why = path + ":" + std::to_string(number) + ": " + bad;
      return false;
    }
    cases.push_back({note, *sequence, number});
    note.clear();
  }
  return true;
}

bool AppendCase(const std::string& path, const std::string& note, const Sequence& sequence) {
  std::vector<Case> cases;
  std::string why;
  // A table that cannot be read, such as one that does not exist yet, skips the search for
  // duplicates, and the case is still appended.
  if (ReadCases(path, cases, why)) {
    for (const Case& known : cases) {
      if (known.sequence.seating == sequence.seating &&
          FormatEvents(known.sequence.events) == FormatEvents(sequence.events)) {
        return false;
      }
    }
  }
  std::ofstream out(path, std::ios::app);
  out << "\n# " << note << "\n" << FormatSequence(sequence) << "\n";
  return static_cast<bool>(out);
}

}  // namespace zavelo::explore
