#include "printing/choice.h"

#include <cerrno>
#include <string_view>

#include "printing/device.h"
#include "printing/queue.h"

#ifndef ZAVELO_PRINTER
#error "ZAVELO_PRINTER names where printer echo goes; the build sets it"
#endif
#ifndef ZAVELO_PRINT_HELPER
#error "ZAVELO_PRINT_HELPER names the print helper relative to the program; the build sets it"
#endif

namespace zavelo::printing {

const char* const kPrinterChoice = ZAVELO_PRINTER;
const char* const kPrintHelper = ZAVELO_PRINT_HELPER;

namespace {

// A program built without the print helper (libcups was missing): a print
// queue is never reached, and the first line echoed reports the printer as
// unavailable, with the error number for a function not built in.
class NoPrintQueue final : public Printer {
 public:
  void Open() override {}
  PrinterResult StartJob() override { return kMissing; }
  PrinterResult Write(std::string_view) override { return kMissing; }
  PrinterResult EndJob(std::string_view) override { return kMissing; }

 private:
  static constexpr PrinterResult kMissing{PrinterFault::Unavailable, ENOSYS};
};

}  // namespace

std::unique_ptr<Printer> MakePrinter(PrintWait& wait) {
  std::string_view choice = kPrinterChoice;
  if (choice.starts_with('/')) return std::make_unique<PrinterDevice>(kPrinterChoice, wait);
#ifdef ZAVELO_NO_PRINT_HELPER
  (void)wait;
  return std::make_unique<NoPrintQueue>();
#else
  return std::make_unique<PrintQueue>(choice == "default" ? "" : kPrinterChoice, kPrintHelper, wait);
#endif
}

}  // namespace zavelo::printing
