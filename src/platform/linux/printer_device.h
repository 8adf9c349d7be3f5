// The printer device that printer echo writes to. It is opened only when echo
// is first switched on, for appending, never created or truncated, and never
// waited for: a printer that is not ready is a timeout.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace zavelo::platform {

class PrinterDevice {
 public:
  explicit PrinterDevice(const char* path) : path_(path) {}
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  void Open();
  // A failed open is reported at the first write.
  PrinterResult Write(std::string_view bytes);

 private:
  const char* path_;
  int fd_ = -1;
  int openError_ = 0;
};

}  // namespace zavelo::platform
