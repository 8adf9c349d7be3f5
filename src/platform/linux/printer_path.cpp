/*
 * Fixes the printer device's path at build time; without the macro, compilation stops.
 */
#include "platform/linux/printer_path.h"

#ifndef ZAVELO_PRINTER_DEVICE
#error "ZAVELO_PRINTER_DEVICE names the printer device; the build sets it"
#endif

namespace zavelo::platform {

const char* const kPrinterDevicePath = ZAVELO_PRINTER_DEVICE;

}  // namespace zavelo::platform
