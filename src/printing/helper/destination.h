// The print destination a job goes to, through the print system's library.
// Its settings (CUPS_SERVER, client.conf, the lpoptions default) are
// honoured as the library honours them.
#pragma once

#include <cups/cups.h>

#include <string_view>

#include "printing/helper/fault.h"

namespace zavelo::printing::helper {

class Destination {
 public:
  // name: nullptr for the print system's default.
  explicit Destination(const char* name) : name_(name) {}
  ~Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // Finds the destination and asks whether it would take a job now; no
  // fault (None) if it would.
  PrinterResult Check();
  // Sends the job, plain text, and ends it: the print system then prints
  // it; no fault (None) once it has it.
  PrinterResult Print(const char* title, std::string_view text);

 private:
  http_t* Connect();
  PrinterResult CheckOn(http_t* http);

  const char* name_;
  cups_dest_t* dest_ = nullptr;
};

}  // namespace zavelo::printing::helper
