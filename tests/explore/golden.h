// An oracle that is not the program: the golden files of tests/e2e/expected
// hold each whole screen of the program (the menu, every recipe page, the
// closing screen) as it must look, read against the README's pictures. The
// twin shares the program's browser and console code, and so its faults;
// these files do not.
#pragma once

#include <string>
#include <vector>

namespace zavelo::explore {

// A screen of 25 rows that is one of the program's whole screens, with the
// reply being typed: what differs from its golden file, empty if nothing
// does. The golden file it is, is the one most of whose rows above its
// prompt it shows, if it shows at least a quarter of them and three; a
// screen that shows fewer of any file's rows is none, and nothing differs.
std::string GoldenDiffers(const std::vector<std::string>& rows);

}  // namespace zavelo::explore
