// DOS error codes (INT 21h extended errors, and INT 24h critical errors) mapped onto the
// console's messages. Kept apart from the DOS calls so that the native tests can check it.
#pragma once

#include <stdint.h>

namespace screentools {

// The step of the output file that failed; the same DOS code can mean different things in
// different steps (access denied when creating is a full directory).
enum DosFileStep : uint8_t {
    kDosStepOpen,   // looking at the existing file and opening it for writing
    kDosStepCreate, // creating the new file
    kDosStepWrite,  // writing, closing or deleting
    kDosStepRename, // replacing the old file (messages as for writing)
};

// "Fail on INT 24h": the call failed because the critical-error handler said so.
const uint16_t kDosErrorFailedCritical = 0x53;
// DOS error codes the file steps tell apart.
const uint16_t kDosFileNotFound = 0x02;
const uint16_t kDosAccessDenied = 0x05;
const uint16_t kDosFileExists = 0x50;
// Critical-error codes 00h-0Ch are the extended errors 13h-1Fh.
const uint16_t kDosCriticalBase = 0x13;

// The console error for a DOS error code in a step. `criticalCode` is the INT 24h code (low byte
// of DI) when the handler failed the call, else -1; it decides the message then.
int16_t dosFileError(uint16_t dosError, int16_t criticalCode, DosFileStep step);

} // namespace screentools
