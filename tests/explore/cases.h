// The tables of cases: plain text, one sequence a line, each after the
// comment lines that say what it found:
//
//   # fg: the screen differs from the twin's
//   shell 8812733: keys(<C-z>) bg fg
//
// Blank lines and comments between cases are kept for people, not read.
#pragma once

#include <string>
#include <vector>

#include "sequence.h"

namespace zavelo::explore {

struct Case {
  std::string note;  // its comment lines, joined
  Sequence sequence;
  int line = 0;
};

// The cases of a table; false, with why, if a line is not a case.
bool ReadCases(const std::string& path, std::vector<Case>& cases, std::string& why);
// Adds a case at the end, unless one with the same events is there already.
bool AppendCase(const std::string& path, const std::string& note, const Sequence& sequence);

}  // namespace zavelo::explore
