// The printer device that printer echo writes to. It is opened only when echo
// is first switched on, for appending, never created or truncated, and never
// waited for: a printer that is not ready is a timeout. A job is only what
// is written to it between echo on and off.
#pragma once

#include <string_view>

#include "printing/printer.h"

namespace zavelo::printing {

class PrinterDevice final : public Printer {
 public:
  explicit PrinterDevice(const char* path) : path_(path) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  void Open() override;
  PrinterResult StartJob() override { return {}; }
  // A failed open is reported at the first write.
  PrinterResult Write(std::string_view bytes) override;
  PrinterResult EndJob(std::string_view) override { return {}; }

 private:
  const char* path_;
  int fd_ = -1;
  int openError_ = 0;
};

}  // namespace zavelo::printing
