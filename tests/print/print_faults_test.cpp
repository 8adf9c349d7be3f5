// How the print helper reads the print system's answers: the status of a
// request that failed, and a destination's own state.
#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "printing/helper/fault.h"

namespace zavelo::print {
namespace {

struct StatusCase {
  int status;
  bool sending;
  FaultKind kind;
};

class FaultOfStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(FaultOfStatusTest, KeepsTheStatusAndFindsTheKind) {
  Fault fault = FaultOfStatus(GetParam().status, GetParam().sending);
  EXPECT_EQ(NameOf(fault.kind), NameOf(GetParam().kind));
  EXPECT_EQ(fault.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FaultOfStatusTest,
    ::testing::Values(StatusCase{IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, false, FaultKind::Unavailable},
                      StatusCase{IPP_STATUS_ERROR_NOT_FOUND, false, FaultKind::Unavailable},
                      StatusCase{IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, false, FaultKind::Unavailable},
                      StatusCase{IPP_STATUS_ERROR_FORBIDDEN, false, FaultKind::Denied},
                      StatusCase{IPP_STATUS_ERROR_NOT_AUTHENTICATED, false, FaultKind::Denied},
                      StatusCase{IPP_STATUS_ERROR_NOT_AUTHORIZED, false, FaultKind::Denied},
                      StatusCase{IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, false, FaultKind::Denied},
                      StatusCase{IPP_STATUS_ERROR_JOB_CANCELED, false, FaultKind::Fault},
                      StatusCase{IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, false, FaultKind::Other},
                      StatusCase{IPP_STATUS_ERROR_INTERNAL, false, FaultKind::Other},
                      // once the job is on its way, whatever fails has lost it
                      StatusCase{IPP_STATUS_ERROR_NOT_FOUND, true, FaultKind::Fault},
                      StatusCase{IPP_STATUS_ERROR_INTERNAL, true, FaultKind::Fault}));

struct HandOverCase {
  int status;
  FaultKind kind;
};

class FaultOfHandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(FaultOfHandOverTest, ABrokenConnectionHasLostTheJobARefusalKeepsItsKind) {
  Fault fault = FaultOfHandOver(GetParam().status);
  EXPECT_EQ(NameOf(fault.kind), NameOf(GetParam().kind));
  EXPECT_EQ(fault.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FaultOfHandOverTest,
    ::testing::Values(HandOverCase{IPP_STATUS_ERROR_INTERNAL, FaultKind::Fault},
                      HandOverCase{IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, FaultKind::Fault},
                      HandOverCase{IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, FaultKind::Unavailable},
                      HandOverCase{IPP_STATUS_ERROR_NOT_FOUND, FaultKind::Unavailable},
                      HandOverCase{IPP_STATUS_ERROR_FORBIDDEN, FaultKind::Denied},
                      HandOverCase{IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, FaultKind::Other}));

struct StateCase {
  const char* name;
  bool accepting;
  int state;
  const char* reasons;
  std::optional<FaultKind> kind;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class FaultOfStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(FaultOfStateTest, FindsWhatKeepsTheDestinationFromPrinting) {
  const StateCase& c = GetParam();
  std::optional<Fault> fault = FaultOfState(c.accepting, c.state, c.reasons);
  ASSERT_EQ(fault.has_value(), c.kind.has_value());
  if (fault) {
    EXPECT_EQ(NameOf(fault->kind), NameOf(*c.kind));
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, FaultOfStateTest,
    ::testing::Values(StateCase{"Idle", true, IPP_PSTATE_IDLE, "none", std::nullopt},
                      StateCase{"PrintingWithAWarning", true, IPP_PSTATE_PROCESSING, "toner-low-warning", std::nullopt},
                      StateCase{"Stopped", true, IPP_PSTATE_STOPPED, "paused", FaultKind::Timeout},
                      StateCase{"OfflineReport", true, IPP_PSTATE_IDLE, "offline-report", FaultKind::Timeout},
                      StateCase{"OfflineAmongOthers", true, IPP_PSTATE_IDLE, "toner-low,offline-error", FaultKind::Timeout},
                      StateCase{"NotOfflineJustAlike", true, IPP_PSTATE_IDLE, "offline-ish", std::nullopt},
                      StateCase{"MediaEmpty", true, IPP_PSTATE_IDLE, "media-empty", FaultKind::OutOfPaper},
                      StateCase{"MediaEmptyWhileStopped", true, IPP_PSTATE_STOPPED, "paused,media-empty-error",
                                FaultKind::OutOfPaper},
                      StateCase{"MediaLowIsNotEmpty", true, IPP_PSTATE_IDLE, "media-low-warning", std::nullopt},
                      StateCase{"NotAccepting", false, IPP_PSTATE_IDLE, "none", FaultKind::Unavailable}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(FaultOfStateTest, NotAcceptingGivesTheStatusANewJobWouldGet) {
  std::optional<Fault> fault = FaultOfState(false, IPP_PSTATE_IDLE, "none");
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->status, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
}

}  // namespace
}  // namespace zavelo::print
