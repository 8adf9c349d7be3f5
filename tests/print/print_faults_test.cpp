// How the print helper reads the print system's answers: the status of a
// request that failed, and a destination's own state.
#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "printing/helper/fault.h"
#include "printing/protocol.h"

namespace zavelo::platform {

// A fault as the helper names it on the wire, in a failed expectation.
void PrintTo(PrinterFault fault, std::ostream* os) {
  // gtest finds PrintTo through the fault's own namespace, so it has to stay in zavelo::platform
  // and not move in with the tests. An empty wire name covers two cases, no fault at all and a
  // fault with no name on the wire, and the message tells them apart.
  std::string_view name = printing::WireName(fault);
  if (name.empty()) {
    *os << (fault == PrinterFault::None ? "no fault" : "a fault that never leaves the program");
  } else {
    *os << name;
  }
}

}  // namespace zavelo::platform

namespace zavelo::printing::helper {
namespace {

struct StatusCase {
  int status;
  // The flag can change the kind for one and the same status: IPP_STATUS_ERROR_NOT_FOUND gives
  // Unavailable with false and Fault with true.
  bool sending;
  PrinterFault fault;
};

class FaultOfStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(FaultOfStatusTest, KeepsTheStatusAndFindsTheKind) {
  PrinterResult result = FaultOfStatus(GetParam().status, GetParam().sending);
  EXPECT_EQ(result.fault, GetParam().fault);
  // The status has to come through unchanged whatever kind it maps to, since the program's report
  // ends with it: IPP_STATUS_ERROR_FORBIDDEN is 0x0403, and a user who is not allowed sees
  // 0002:0403.
  EXPECT_EQ(result.error, GetParam().status);
}

// With no name generator, gtest numbers these cases from 0 in list order: the
// IPP_STATUS_ERROR_FORBIDDEN case ends in /3. A case put in the middle shifts the names of those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Answers, FaultOfStatusTest,
    ::testing::Values(StatusCase{IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, false, PrinterFault::Unavailable},
                      StatusCase{IPP_STATUS_ERROR_NOT_FOUND, false, PrinterFault::Unavailable},
                      StatusCase{IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, false, PrinterFault::Unavailable},
                      StatusCase{IPP_STATUS_ERROR_FORBIDDEN, false, PrinterFault::PermissionDenied},
                      StatusCase{IPP_STATUS_ERROR_NOT_AUTHENTICATED, false, PrinterFault::PermissionDenied},
                      StatusCase{IPP_STATUS_ERROR_NOT_AUTHORIZED, false, PrinterFault::PermissionDenied},
                      StatusCase{IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, false, PrinterFault::PermissionDenied},
                      StatusCase{IPP_STATUS_ERROR_JOB_CANCELED, false, PrinterFault::Fault},
                      StatusCase{IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, false, PrinterFault::Other},
                      StatusCase{IPP_STATUS_ERROR_INTERNAL, false, PrinterFault::Other},
                      // once the job is on its way, whatever fails has lost it
                      StatusCase{IPP_STATUS_ERROR_NOT_FOUND, true, PrinterFault::Fault},
                      StatusCase{IPP_STATUS_ERROR_INTERNAL, true, PrinterFault::Fault}));

struct HandOverCase {
  int status;
  PrinterFault fault;
};

class FaultOfHandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(FaultOfHandOverTest, ABrokenConnectionHasLostTheJobARefusalKeepsItsKind) {
  PrinterResult result = FaultOfHandOver(GetParam().status);
  EXPECT_EQ(result.fault, GetParam().fault);
  EXPECT_EQ(result.error, GetParam().status);
}

// IPP_STATUS_ERROR_SERVICE_UNAVAILABLE and IPP_STATUS_ERROR_INTERNAL are where this mapping parts
// from FaultOfStatus without sending: there they give Unavailable and Other, here both give Fault.
// The other statuses listed keep the kind they have there.
INSTANTIATE_TEST_SUITE_P(
    Answers, FaultOfHandOverTest,
    ::testing::Values(HandOverCase{IPP_STATUS_ERROR_INTERNAL, PrinterFault::Fault},
                      HandOverCase{IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, PrinterFault::Fault},
                      HandOverCase{IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, PrinterFault::Unavailable},
                      HandOverCase{IPP_STATUS_ERROR_NOT_FOUND, PrinterFault::Unavailable},
                      HandOverCase{IPP_STATUS_ERROR_FORBIDDEN, PrinterFault::PermissionDenied},
                      HandOverCase{IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, PrinterFault::Other}));

struct StateCase {
  const char* name;
  bool accepting;
  int state;
  // Keywords separated by commas, or "none". A keyword may carry a severity ending: -report,
  // -warning or -error.
  const char* reasons;
  PrinterFault fault;  // None: the destination can print
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class FaultOfStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(FaultOfStateTest, FindsWhatKeepsTheDestinationFromPrinting) {
  const StateCase& c = GetParam();
  // Just the kind is compared here; the error number is checked for one state, in the plain test
  // after the list.
  EXPECT_EQ(FaultOfState(c.accepting, c.state, c.reasons).fault, c.fault);
}

// Paper outranks a stop: "paused,media-empty-error" on a stopped destination gives OutOfPaper,
// "paused" alone gives Timeout. A keyword counts as a whole, with or without a severity ending,
// and wherever it stands in the list: "toner-low,offline-error" is offline, "offline-ish" is not.
INSTANTIATE_TEST_SUITE_P(
    States, FaultOfStateTest,
    ::testing::Values(StateCase{"Idle", true, IPP_PSTATE_IDLE, "none", PrinterFault::None},
                      StateCase{"PrintingWithAWarning", true, IPP_PSTATE_PROCESSING, "toner-low-warning",
                                PrinterFault::None},
                      StateCase{"Stopped", true, IPP_PSTATE_STOPPED, "paused", PrinterFault::Timeout},
                      StateCase{"OfflineReport", true, IPP_PSTATE_IDLE, "offline-report", PrinterFault::Timeout},
                      StateCase{"OfflineAmongOthers", true, IPP_PSTATE_IDLE, "toner-low,offline-error",
                                PrinterFault::Timeout},
                      StateCase{"NotOfflineJustAlike", true, IPP_PSTATE_IDLE, "offline-ish", PrinterFault::None},
                      StateCase{"MediaEmpty", true, IPP_PSTATE_IDLE, "media-empty", PrinterFault::OutOfPaper},
                      StateCase{"MediaEmptyWhileStopped", true, IPP_PSTATE_STOPPED, "paused,media-empty-error",
                                PrinterFault::OutOfPaper},
                      StateCase{"MediaLowIsNotEmpty", true, IPP_PSTATE_IDLE, "media-low-warning", PrinterFault::None},
                      StateCase{"NotAccepting", false, IPP_PSTATE_IDLE, "none", PrinterFault::Unavailable}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// No request has failed here, so FaultOfState has to supply the status itself. The plain TEST can
// share the fixture's name because the parameterized suite is registered as
// States/FaultOfStateTest.
TEST(FaultOfStateTest, NotAcceptingGivesTheStatusANewJobWouldGet) {
  PrinterResult result = FaultOfState(false, IPP_PSTATE_IDLE, "none");
  ASSERT_EQ(result.fault, PrinterFault::Unavailable);
  EXPECT_EQ(result.error, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
}

}  // namespace
}  // namespace zavelo::printing::helper
