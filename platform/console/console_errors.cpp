#include "console_errors.h"

namespace screentools {

const char* consoleErrorMessage(int16_t error) {
    switch (error) {
    case kErrorIllegalFunctionCall:
        return "Illegal function call";
    case kErrorOverflow:
        return "Overflow";
    case kErrorOutOfMemory:
        return "Out of memory";
    case kErrorSubscriptOutOfRange:
        return "Subscript out of range";
    case kErrorTypeMismatch:
        return "Type mismatch";
    case kErrorFileNotFound:
        return "File not found";
    case kErrorTooManyFiles:
        return "Too many files";
    case kErrorDeviceFault:
        return "Device fault";
    case kErrorDeviceIoError:
        return "Device I/O error";
    case kErrorDeviceUnavailable:
        return "Device unavailable";
    case kErrorDiskFull:
        return "Disk full";
    case kErrorPermissionDenied:
        return "Permission denied";
    case kErrorDiskNotReady:
        return "Disk not ready";
    case kErrorDiskMediaError:
        return "Disk-media error";
    case kErrorPathFileAccess:
        return "Path/File access error";
    case kErrorPathNotFound:
        return "Path not found";
    default:
        return "Unprintable error";
    }
}

} // namespace screentools
