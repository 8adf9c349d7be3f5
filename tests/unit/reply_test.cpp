// The menu reply's field rules and the exact comparison of replies.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/field.h"
#include "console/match_reply.h"

namespace zavelo::console {
namespace {

// Checks two functions on tables of cases: TakeField, which cuts one field out of a typed line,
// and MatchReply, which compares a reply with a text. Each table row becomes its own test through
// a parameterized fixture. The two are tested apart, so blanks that TakeField strips still count
// when MatchReply is given them.
struct FieldCase {
  const char* line;
  std::optional<std::string> field;  // none: "Redo from start"
};

class TakeFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TakeFieldTest, TakesTheFieldOrRefusesTheLine) {
  EXPECT_EQ(TakeField(GetParam().line), GetParam().field) << "line: [" << GetParam().line << "]";
}

// An empty field and a refusal differ: a blank line gives "", while a comma outside quotes gives
// nullopt. Quotes keep inner blanks and commas, and a missing closing quote takes the rest of the
// line, trailing blank included. After a closing quote only blanks may follow.
INSTANTIATE_TEST_SUITE_P(
    Lines, TakeFieldTest,
    ::testing::Values(
        FieldCase{"5", "5"},
        FieldCase{"  5  ", "5"},
        FieldCase{" quit ", "quit"},
        FieldCase{"Quit It", "Quit It"},
        FieldCase{"", ""},
        FieldCase{"    ", ""},
        FieldCase{"\"QUIT\"", "QUIT"},
        FieldCase{"  \"QUIT\"  ", "QUIT"},
        FieldCase{"\" a b \"", " a b "},
        FieldCase{"\"open to the end ", "open to the end "},
        FieldCase{"\"\"", ""},
        FieldCase{"\"a,b\"", "a,b"},
        FieldCase{"a\"b", "a\"b"},
        FieldCase{"5,6", std::nullopt},
        FieldCase{"5,", std::nullopt},
        FieldCase{",5", std::nullopt},
        FieldCase{"5 ,", std::nullopt},
        FieldCase{",", std::nullopt},
        FieldCase{"\"QUIT\"x", std::nullopt},
        FieldCase{"\"QUIT\" x", std::nullopt},
        FieldCase{"\"QUIT\",", std::nullopt}));

struct MatchCase {
  const char* reply;
  const char* text;
  bool equal;
};

class MatchReplyTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchReplyTest, ComparesExactly) {
  EXPECT_EQ(MatchReply(GetParam().reply, GetParam().text), GetParam().equal);
}

// The pair 2 and 20 is tried both ways round, so a comparison that stopped at the end of the
// shorter text would fail here.
INSTANTIATE_TEST_SUITE_P(Replies, MatchReplyTest,
                         ::testing::Values(MatchCase{"QUIT", "QUIT", true},
                                           MatchCase{"Quit", "QUIT", false},
                                           MatchCase{"", "", true},
                                           MatchCase{" ", "", false},
                                           MatchCase{"2", "20", false},
                                           MatchCase{"20", "2", false},
                                           MatchCase{"quit ", "quit", false}));

}  // namespace
}  // namespace zavelo::console
