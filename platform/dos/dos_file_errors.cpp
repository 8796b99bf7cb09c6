// DOS and critical-error codes onto the console's messages of the output file.
#include "dos_file_errors.h"

#include "console_errors.h"

namespace screentools {

namespace {

struct DosErrorMessage {
    uint8_t dosError;
    uint8_t message;
};

// The same in every step.
const DosErrorMessage kDosErrors[] = {
    {0x02, kErrorFileNotFound},      // file not found (the new file vanished before its rename)
    {0x03, kErrorPathNotFound},      // path not found
    {0x04, kErrorTooManyFiles},      // no handle free
    {0x0F, kErrorDeviceUnavailable}, // invalid drive
    {0x13, kErrorPermissionDenied},  // write-protected disk
    {0x14, kErrorDeviceUnavailable}, // unknown unit
    {0x15, kErrorDiskNotReady},      // drive not ready
    {0x16, kErrorDeviceIoError},     // unknown command
    {0x17, kErrorDeviceIoError},     // data error (CRC)
    {0x18, kErrorDeviceIoError},     // bad request structure length
    {0x19, kErrorDeviceIoError},     // seek error
    {0x1A, kErrorDiskMediaError},    // unknown media type
    {0x1B, kErrorDeviceIoError},     // sector not found
    {0x1C, kErrorDeviceIoError},     // printer out of paper
    {0x1D, kErrorDeviceFault},       // write fault
    {0x1E, kErrorDeviceIoError},     // read fault
    {0x1F, kErrorDeviceIoError},     // general failure
    {0x20, kErrorPermissionDenied},  // sharing violation
    {0x21, kErrorPermissionDenied},  // lock violation
    {0x22, kErrorDeviceIoError},     // invalid disk change
    {0x27, kErrorDiskFull},          // handle disk full
};

} // namespace

int16_t dosFileError(uint16_t dosError, int16_t criticalCode, DosFileStep step) {
    if (criticalCode >= 0 && (dosError == kDosErrorFailedCritical || dosError >= 0x13)) {
        dosError = static_cast<uint16_t>(kDosCriticalBase + (criticalCode & 0xFF));
    }
    // Creating a file that does not exist yet is refused when the directory is full: DOS says
    // access denied, DOSBox file not found.
    if (step == kDosStepCreate && (dosError == kDosAccessDenied || dosError == kDosFileNotFound)) {
        return kErrorTooManyFiles;
    }
    for (const DosErrorMessage& entry : kDosErrors) {
        if (entry.dosError == dosError) {
            return entry.message;
        }
    }
    if (dosError == kDosAccessDenied) {
        return kErrorPathFileAccess;
    }
    // Anything else: at opening "Too many files", a refused write "Path/File access error".
    return step >= kDosStepWrite ? kErrorPathFileAccess : kErrorTooManyFiles;
}

} // namespace screentools
