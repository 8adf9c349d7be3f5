/*
 * Sorts errno values from the printer device into fault kinds, keeping the number beside the kind.
 */
#include "printing/device_fault.h"

#include <cerrno>

namespace zavelo::printing {

using platform::PrinterFault;

PrinterResult PrinterResultFromErrno(int error) {
  switch (error) {
    case 0: return {PrinterFault::None, 0};
    case ENOSPC: return {PrinterFault::OutOfPaper, error};
    case ETIMEDOUT:
    // A nonblocking write the device has no room for gives EAGAIN, so it counts as not ready.
    case EAGAIN:
    case EBUSY: return {PrinterFault::Timeout, error};
    case EIO: return {PrinterFault::Fault, error};
    case ENOENT:
    case ENXIO:
    case ENODEV: return {PrinterFault::Unavailable, error};
    case EACCES:
    case EPERM:
    case EROFS: return {PrinterFault::PermissionDenied, error};
    default: return {PrinterFault::Other, error};
  }
}

}  // namespace zavelo::printing
