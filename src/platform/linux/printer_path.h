#pragma once

namespace zavelo::platform {

// The device printer echo writes to, chosen when the program is built
// (each program built from these sources names its own).
extern const char* const kPrinterDevicePath;

}  // namespace zavelo::platform
