#include "printing/helper/destination.h"

#include <poll.h>

#include <string_view>

namespace zavelo::printing::helper {

namespace {

// The browser bounds every wait on the print system and ends this helper
// when it gives up, so the helper itself never gives up on a print system
// that is slow to answer: however long it takes, the browser's bound is the
// one the user meets. The connect has to have a bound of its own, longer
// than the browser's, since nothing can be asked while it waits.
constexpr int kConnectMs = 60'000;
// How often a request that waits for the print system looks at the socket
// to the browser.
constexpr double kLookSeconds = 0.25;

const PrinterResult kNoScheduler{PrinterFault::Unavailable, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE};

// The browser closes its end when it has given up on the job or has ended;
// until then a request waits on.
int KeepWaiting(http_t*, void*) {
  pollfd browser{0, POLLRDHUP, 0};
  return poll(&browser, 1, 0) > 0 ? 0 : 1;
}

bool Failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

Destination::~Destination() {
  if (dest_ != nullptr) cupsFreeDests(1, dest_);
}

// The print system's scheduler, as its settings name it; none if it cannot
// be reached in time.
http_t* Destination::Connect() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs,
                              nullptr);
  if (http != nullptr) httpSetTimeout(http, kLookSeconds, KeepWaiting, nullptr);
  return http;
}

// The destination's state comes with it; Validate-Job then asks the print
// system itself whether a plain-text job from this user would be taken.
PrinterResult Destination::Check() {
  http_t* http = Connect();
  if (http == nullptr) return kNoScheduler;
  PrinterResult fault = CheckOn(http);
  httpClose(http);
  return fault;
}

PrinterResult Destination::CheckOn(http_t* http) {
  dest_ = cupsGetNamedDest(http, name_, nullptr);
  if (dest_ == nullptr) return FaultOfStatus(cupsLastError(), false);
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest_->num_options, dest_->options);
  const char* state = cupsGetOption("printer-state", dest_->num_options, dest_->options);
  const char* reasons = cupsGetOption("printer-state-reasons", dest_->num_options, dest_->options);
  PrinterResult fault = FaultOfState(accepting == nullptr || std::string_view(accepting) != "false",
                                     PrinterState(state), reasons != nullptr ? reasons : "");
  if (fault.fault != PrinterFault::None) return fault;
  ipp_t* request = ippNewRequest(IPP_OP_VALIDATE_JOB);
  const char* uri = cupsGetOption("printer-uri-supported", dest_->num_options, dest_->options);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri != nullptr ? uri : "");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_TEXT);
  ippDelete(cupsDoRequest(http, request, "/"));
  ipp_status_t status = cupsLastError();
  if (Failed(status)) return FaultOfStatus(status, false);
  return {};
}

// Create-Job tells whether the job is taken; what fails after it has lost
// the job, which is then cancelled so that no part of it prints. Before it,
// a connection that breaks has lost the job too.
PrinterResult Destination::Print(const char* title, std::string_view text) {
  http_t* http = Connect();
  if (http == nullptr) return kNoScheduler;
  cups_dinfo_t* info = cupsCopyDestInfo(http, dest_);
  if (info == nullptr) {
    PrinterResult fault = FaultOfHandOver(cupsLastError());
    httpClose(http);
    return fault;
  }
  int job = 0;
  ipp_status_t status = cupsCreateDestJob(http, dest_, info, &job, title, 0, nullptr);
  PrinterResult fault;
  if (Failed(status) || job <= 0) {
    fault = FaultOfHandOver(status);
  } else {
    http_status_t sent = cupsStartDestDocument(http, dest_, info, job, title, CUPS_FORMAT_TEXT, 0, nullptr, 1);
    if (sent == HTTP_STATUS_CONTINUE) sent = cupsWriteRequestData(http, text.data(), text.size());
    status = sent == HTTP_STATUS_CONTINUE ? cupsFinishDestDocument(http, dest_, info) : cupsLastError();
    if (sent != HTTP_STATUS_CONTINUE || Failed(status)) {
      fault = FaultOfStatus(Failed(status) ? status : IPP_STATUS_ERROR_INTERNAL, true);
      cupsCancelDestJob(http, dest_, job);
    }
  }
  cupsFreeDestInfo(info);
  httpClose(http);
  return fault;
}

}  // namespace zavelo::printing::helper
