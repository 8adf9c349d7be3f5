// Whether a terminal can move the cursor, from its compiled description's
// file: both formats, a capability absent or cancelled, and where files are
// looked for.
#include "platform/linux/terminfo_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zavelo::platform {
namespace {

// Builds small compiled terminfo files byte by byte, saves them in a temporary folder that
// TERMINFO points to, and asks CursorAddressing about them by terminal name. The answer is Cursor
// or None when a description was read, and Unknown when none could be, so a None also proves that
// the file was found. The last test uses the system's own descriptions instead.
constexpr int kAbsent = 0xFFFF;
// String offsets are 16-bit and signed in the format, so 0xFFFF reads as -1 and 0xFFFE as -2;
// neither points into the string table.
constexpr int kCancelled = 0xFFFE;

// Appends 16 bits with the low byte first, as the format stores them on any machine: 0432 is
// 0x011A and becomes 1A 01.
void Short(std::vector<unsigned char>& bytes, int value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

// A compiled description: a name of an odd length (so the booleans are
// padded), three booleans, two numbers and strings up to cup, whose offset
// is cup.
std::vector<unsigned char> Description(unsigned magic, int cup, int strings = 11) {
  std::string names = "test|a terminal";
  std::vector<unsigned char> bytes;
  Short(bytes, static_cast<int>(magic));
  // The header counts the name's closing zero: 15 characters give 16.
  Short(bytes, static_cast<int>(names.size() + 1));
  Short(bytes, 3);
  Short(bytes, 2);
  Short(bytes, strings);
  Short(bytes, 16);
  bytes.insert(bytes.end(), names.begin(), names.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), {1, 0, 1});
  // Numbers must start at an even offset. The header's 12 bytes, 16 of names and 3 booleans make
  // 31, so one zero is added.
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  // The magic number sets the width of the numbers: 2 bytes under 0432, 4 under 01036. A reader
  // that assumed the wrong width would look for cup's offset in the wrong place.
  int numberBytes = magic == 0432 ? 2 : 4;
  bytes.insert(bytes.end(), static_cast<std::size_t>(2 * numberBytes), 0x50);
  // cup is string number 10, counting from 0, so with 5 strings its offset is never written.
  for (int i = 0; i < strings; ++i) Short(bytes, i == 10 ? cup : kAbsent);
  // Matches the table size of 16 given in the header; the cases' offset 4 falls inside it.
  bytes.insert(bytes.end(), 16, 'x');
  return bytes;
}

class TerminfoFileTest : public ::testing::Test {
 protected:
  TerminfoFileTest() {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/zavelo-terminfo-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("TERMINFO", folder_.c_str(), 1);
  }
  ~TerminfoFileTest() override {
    unsetenv("TERMINFO");
    std::filesystem::remove_all(folder_);
  }
  // The stream closes on return, so the file is complete before a test reads it.
  void Save(const std::string& subfolder, const std::string& name, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(folder_ + "/" + subfolder);
    std::ofstream out(folder_ + "/" + subfolder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string folder_;
};

struct FileCase {
  const char* name;
  unsigned magic;
  int cup;
  int strings;
  Addressing expected;
};

// Adds parameters to the existing fixture; TestWithParam would bring in a second Test base.
class TerminfoFileTableTest : public TerminfoFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TerminfoFileTableTest, SaysWhatTheFileSays) {
  const FileCase& c = GetParam();
  Save("z", "zterm", Description(c.magic, c.cup, c.strings));
  EXPECT_EQ(CursorAddressing("zterm"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TerminfoFileTableTest,
    ::testing::Values(FileCase{"Cup", 0432, 4, 11, Addressing::Cursor},
                      FileCase{"CupWideNumbers", 01036, 4, 11, Addressing::Cursor},
                      FileCase{"NoCup", 0432, kAbsent, 11, Addressing::None},
                      FileCase{"CancelledCup", 01036, kCancelled, 11, Addressing::None},
                      FileCase{"TooFewStrings", 0432, 4, 5, Addressing::None},
                      FileCase{"NotADescription", 0x1234, 4, 11, Addressing::Unknown}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(TerminfoFileTest, AFolderNamedInHexadecimalIsLookedInToo) {
  // The letter z is 0x7A. No folder z is made here, so None can come only from 7a.
  Save("7a", "zterm", Description(0432, kAbsent));
  EXPECT_EQ(CursorAddressing("zterm"), Addressing::None);
}

TEST_F(TerminfoFileTest, ANameIsNeverAPath) {
  Save("z", "zterm", Description(0432, kAbsent));
  // The saved file would answer None, so Unknown shows that these names did not reach it.
  EXPECT_EQ(CursorAddressing("../z/zterm"), Addressing::Unknown);
  EXPECT_EQ(CursorAddressing("z/zterm"), Addressing::Unknown);
  EXPECT_EQ(CursorAddressing(""), Addressing::Unknown);
  EXPECT_EQ(CursorAddressing(nullptr), Addressing::Unknown);
}

// The descriptions the system has, where it has them.
TEST(SystemTerminfoTest, DumbCannotAndXtermCan) {
  // Unknown for dumb is taken to mean that the system has no descriptions installed, and the test
  // ends here as skipped.
  if (CursorAddressing("dumb") == Addressing::Unknown) GTEST_SKIP() << "no description of dumb here";
  EXPECT_EQ(CursorAddressing("dumb"), Addressing::None);
  EXPECT_EQ(CursorAddressing("xterm"), Addressing::Cursor);
  EXPECT_EQ(CursorAddressing("no-such-terminal"), Addressing::Unknown);
}

}  // namespace
}  // namespace zavelo::platform
