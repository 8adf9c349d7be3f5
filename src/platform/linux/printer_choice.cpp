/*
 * Makes the printer that echo goes to, a device or a print queue, from two strings fixed at build
 * time.
 */
#include "platform/linux/printer_choice.h"

#include <string_view>

#include "platform/linux/print_queue.h"
#include "platform/linux/printer_device.h"

#ifndef ZAVELO_PRINTER
#error "ZAVELO_PRINTER names where printer echo goes; the build sets it"
#endif
#ifndef ZAVELO_PRINT_HELPER
#error "ZAVELO_PRINT_HELPER names the print helper relative to the program; the build sets it"
#endif

namespace zavelo::platform {

const char* const kPrinterChoice = ZAVELO_PRINTER;
const char* const kPrintHelper = ZAVELO_PRINT_HELPER;

std::unique_ptr<Printer> MakePrinter(PrintWait& wait) {
  std::string_view choice = kPrinterChoice;
  // A choice of /dev/lp0 would give a device; PrinterDevice keeps the pointer, not a copy, so it
  // needs a string that outlives it.
  if (choice.starts_with('/')) return std::make_unique<PrinterDevice>(kPrinterChoice);
  return std::make_unique<PrintQueue>(choice == "default" ? "" : kPrinterChoice, kPrintHelper, wait);
}

}  // namespace zavelo::platform
