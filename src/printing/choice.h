#pragma once

namespace zavelo::printing {

// Where printer echo goes, chosen when the program is built (each program
// built from these sources names its own): a device path beginning with
// "/", the name of a print destination, or "default" for the print
// system's default destination.
extern const char* const kPrinterChoice;

// The print helper, relative to the folder of the program's own executable.
extern const char* const kPrintHelper;

}  // namespace zavelo::printing
