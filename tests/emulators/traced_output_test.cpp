// Reading a trace back: the program's threads may cut a call in two, the
// text column of a dump may look like hex, writes go to the terminal through
// more than one descriptor (and others elsewhere), and the last line may be
// half written.
#include "traced_output.h"

#include <gtest/gtest.h>

namespace zavelo::emulators {
namespace {

constexpr std::string_view kTrace =
    "6615  write(3</dev/pts/4>, \"\\33[?25l\\33[H\\33[2JSpe\"..., 20) = 20\n"
    " | 00000  1b 5b 3f 32 35 6c 1b 5b  48 1b 5b 32 4a 53 70 65  .[?25l.[H.[2JSpe |\n"
    " | 00010  63 69 61 6c                                       cial             |\n"
    "6617  write(5<anon_inode:[eventfd]>, \"\\1\\0\\0\\0\\0\\0\\0\\0\", 8) = 8\n"
    " | 00000  01 00 00 00 00 00 00 00                           ........         |\n"
    "6615  read(0</dev/pts/4>,  <unfinished ...>\n"
    "6617  write(1</dev/pts/4>, \"ab\", 2 <unfinished ...>\n"
    "6615  <... read resumed>\"\\33[1~\", 256) = 4\n"
    " | 00000  1b 5b 31 7e                                       .[1~             |\n"
    "6617  <... write resumed>) = 2\n"
    " | 00000  61 62                                             ab               |\n"
    "6615  write(3</dev/pts/4>, \"c\", 1) = 1\n"
    " | 00000  63      ";

TEST(ReadTraceTest, SortsEachDumpToItsCallAndSkipsAHalfWrittenLine) {
  TracedBytes bytes = ReadTrace(kTrace);
  EXPECT_EQ(bytes.written, "\x1b[?25l\x1b[H\x1b[2JSpecialab");
  EXPECT_EQ(bytes.read, "\x1b[1~");
  EXPECT_EQ(Printable(bytes.read), "<1b>[1~");
}

}  // namespace
}  // namespace zavelo::emulators
