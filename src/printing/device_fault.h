#pragma once

#include "platform/platform.h"

namespace zavelo::printing {

using platform::PrinterResult;

// What a failed open or write of the printer device means to the user.
PrinterResult PrinterResultFromErrno(int error);

}  // namespace zavelo::printing
