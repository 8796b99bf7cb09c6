#include "console_errors.h"

namespace screentools {

namespace {

// The messages in the order of ConsoleError from kErrorIllegalFunctionCall on, each ended by its
// zero byte, then the one for any other number: one string rather than a table of pointers.
const char kMessages[] = "Illegal function call\0"
                         "Overflow\0"
                         "Out of memory\0"
                         "Subscript out of range\0"
                         "Type mismatch\0"
                         "File not found\0"
                         "Too many files\0"
                         "Device fault\0"
                         "Device I/O error\0"
                         "Device unavailable\0"
                         "Disk full\0"
                         "Permission denied\0"
                         "Disk not ready\0"
                         "Disk-media error\0"
                         "Path/File access error\0"
                         "Path not found\0"
                         "Out of stack space\0"
                         "Bad file name\0"
                         "Unprintable error";

} // namespace

const char* consoleErrorMessage(int16_t error) {
    if (error < kErrorIllegalFunctionCall || error > kErrorBadFileName) {
        error = kErrorBadFileName + 1;
    }
    const char* message = kMessages;
    for (int16_t n = kErrorIllegalFunctionCall; n < error; ++n) {
        while (*message++ != '\0') {
        }
    }
    return message;
}

} // namespace screentools
