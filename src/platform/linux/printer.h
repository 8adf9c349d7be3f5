// Where printer echo goes on Linux: a device, or a print queue of the
// system's print service. Which one is chosen when the program is built.
#pragma once

#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace zavelo::platform {

class Printer {
 public:
  virtual ~Printer() = default;

  virtual void Open() = 0;
  virtual PrinterResult StartJob() = 0;
  virtual PrinterResult Write(std::string_view bytes) = 0;
  // subject: what the job shows (a recipe's title), or empty.
  virtual PrinterResult EndJob(std::string_view subject) = 0;
};

// The printer this program was built for.
std::unique_ptr<Printer> MakePrinter();

}  // namespace zavelo::platform
