// The printer device that printer echo writes to. It is opened only when echo
// is first switched on, for appending, never created or truncated, and
// without waiting for it. A device that takes no more for now (a printer
// busy printing, a reader that has stopped reading) is waited for as long as
// a print queue, with the screen drawn and the break key alive meanwhile;
// one still not ready then is a timeout. A job is only what is written to it
// between echo on and off.
#pragma once

#include <string_view>

#include "printing/printer.h"

namespace zavelo::printing {

class PrinterDevice final : public Printer {
 public:
  // wait: what a wait on the device shows and heeds.
  PrinterDevice(const char* path, PrintWait& wait) : path_(path), wait_(wait) {}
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
  PrintWait& wait_;
  int fd_ = -1;
  int openError_ = 0;
};

}  // namespace zavelo::printing
