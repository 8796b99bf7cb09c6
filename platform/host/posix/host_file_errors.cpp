// How the host's errors (errno) map onto the console's messages, for each step of the output
// file's life; docs/file-errors.md lists them.
#include <cerrno>

#include "console_errors.h"
#include "host_files.h"

namespace screentools {

namespace {

// What the last failure mapped was, for the line that names it on standard error at the end.
int lastSystemError = 0;

// What any step says of a medium or device that refuses: the same for opening and writing.
int16_t deviceErrorToConsole(int error, int16_t otherwise) {
    switch (error) {
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
        return kErrorPermissionDenied;
    case EIO:
        return kErrorDeviceIoError;
    case ENXIO:
    case ENODEV:
        return kErrorDeviceUnavailable;
    case ENOMEDIUM:
        return kErrorDiskNotReady;
    case EMEDIUMTYPE:
        return kErrorDiskMediaError;
    default:
        return otherwise;
    }
}

} // namespace

int hostFileTakeSystemError() {
    const int error = lastSystemError;
    lastSystemError = 0;
    return error;
}

int16_t hostOpenErrorToConsole(int error) {
    lastSystemError = error;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
        return kErrorPathFileAccess;
    case ENOSPC: // no room for a new directory entry
    case EDQUOT:
    case EMFILE:
    case ENFILE:
        return kErrorTooManyFiles;
    default:
        return deviceErrorToConsole(error, kErrorTooManyFiles);
    }
}

int16_t hostWriteErrorToConsole(int error) {
    lastSystemError = error;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kErrorDiskFull;
    case ENOENT:
    case ENOTDIR:
        return kErrorPathNotFound;
    default:
        return deviceErrorToConsole(error, kErrorPathFileAccess);
    }
}

} // namespace screentools
