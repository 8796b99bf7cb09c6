// The DOS and critical-error codes of the DOS build's output file onto the console's messages,
// as docs/file-errors.md lists them.
#include <gtest/gtest.h>

#include "console_errors.h"
#include "dos_file_errors.h"

namespace screentools {
namespace {

struct Mapping {
    uint16_t dosError;
    int16_t criticalCode;
    DosFileStep step;
    int16_t message;
};

TEST(DosFileErrors, EachConditionGetsItsMessage) {
    const Mapping cases[] = {
        {0x03, -1, kDosStepOpen, kErrorPathNotFound},
        {0x05, -1, kDosStepOpen, kErrorPathFileAccess},    // read-only, or a directory
        {0x05, -1, kDosStepCreate, kErrorTooManyFiles},    // directory full
        {0x02, -1, kDosStepCreate, kErrorTooManyFiles},    // the same, as DOSBox says it
        {0x05, -1, kDosStepWrite, kErrorPathFileAccess},   // write refused
        {0x05, -1, kDosStepRename, kErrorPathFileAccess},  // rename refused
        {0x03, -1, kDosStepCreate, kErrorPathNotFound},    // the directory went
        {0x04, -1, kDosStepOpen, kErrorTooManyFiles},      // no handle free
        {0x02, -1, kDosStepWrite, kErrorFileNotFound},     // the new file vanished
        {0x20, -1, kDosStepOpen, kErrorPermissionDenied},  // sharing violation
        {0x21, -1, kDosStepWrite, kErrorPermissionDenied}, // lock violation
        {0x13, -1, kDosStepOpen, kErrorPermissionDenied},  // write-protected
        {0x15, -1, kDosStepWrite, kErrorDiskNotReady},
        {0x1A, -1, kDosStepOpen, kErrorDiskMediaError},
        {0x1D, -1, kDosStepWrite, kErrorDeviceFault},
        {0x1F, -1, kDosStepWrite, kErrorDeviceIoError},
        {0x0F, -1, kDosStepOpen, kErrorDeviceUnavailable},
        {0x27, -1, kDosStepWrite, kErrorDiskFull},
        {0x01, -1, kDosStepOpen, kErrorTooManyFiles},     // anything else at opening
        {0x01, -1, kDosStepWrite, kErrorPathFileAccess},  // anything else at writing
        {0x01, -1, kDosStepRename, kErrorPathFileAccess}, // or at renaming
    };
    for (const Mapping& c : cases) {
        EXPECT_EQ(dosFileError(c.dosError, c.criticalCode, c.step), c.message)
            << "DOS error " << c.dosError << " in step " << int(c.step);
    }
}

TEST(DosFileErrors, AFailedCriticalErrorIsReportedByItsOwnCode) {
    // The INT 24h handler fails the call; DOS then answers 53h, or the extended error itself.
    const Mapping cases[] = {
        {0x53, 0x00, kDosStepWrite, kErrorPermissionDenied}, // write-protected disk
        {0x53, 0x01, kDosStepOpen, kErrorDeviceUnavailable}, // unknown unit
        {0x53, 0x02, kDosStepOpen, kErrorDiskNotReady},      // drive not ready
        {0x53, 0x07, kDosStepWrite, kErrorDiskMediaError},   // unknown media
        {0x53, 0x0A, kDosStepWrite, kErrorDeviceFault},      // write fault
        {0x53, 0x0C, kDosStepWrite, kErrorDeviceIoError},    // general failure
        {0x53, 0x04, kDosStepWrite, kErrorDeviceIoError},    // data error
        {0x1F, 0x02, kDosStepOpen, kErrorDiskNotReady},      // the code beats DOS's summary
    };
    for (const Mapping& c : cases) {
        EXPECT_EQ(dosFileError(c.dosError, c.criticalCode, c.step), c.message)
            << "critical code " << c.criticalCode;
    }
    // Without a critical error, 53h is an unknown error.
    EXPECT_EQ(dosFileError(0x53, -1, kDosStepWrite), kErrorPathFileAccess);
    // An access error is no hardware error: a critical code left over does not change it.
    EXPECT_EQ(dosFileError(0x05, 0x02, kDosStepOpen), kErrorPathFileAccess);
}

} // namespace
} // namespace screentools
