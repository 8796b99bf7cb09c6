// The run-time errors that end a program through the console's fatal-error path.
#pragma once

#include <stdint.h>

namespace screentools {

enum ConsoleError : int16_t {
    kErrorNone = 0,
    kErrorIllegalFunctionCall,
    kErrorOverflow,
    kErrorOutOfMemory,
    kErrorSubscriptOutOfRange,
    kErrorTypeMismatch,
    kErrorFileNotFound,
    kErrorTooManyFiles,
    kErrorDeviceFault,
    kErrorDeviceIoError,
    kErrorDeviceUnavailable,
    kErrorDiskFull,
    kErrorPermissionDenied,
    kErrorDiskNotReady,
    kErrorDiskMediaError,
    kErrorPathFileAccess,
    kErrorPathNotFound,
    kErrorOutOfStackSpace,
    kErrorBadFileName,
};

// The message text of an error, e.g. "Path/File access error".
const char* consoleErrorMessage(int16_t error);

} // namespace screentools
