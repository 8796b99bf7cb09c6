// The DOS file calls (INT 21h) that the output file is made of, one typed step each. Every step
// goes through one call routine that applies the critical-error rule, and answers the call's
// value (a handle, a count, a position, the attributes), or kDosFailed with the failure noted in
// dosFailure.
#pragma once

#include <stdint.h>

#include "dos_file_errors.h"

namespace screentools {

const int32_t kDosFailed = -1;

// The last failed step: DOS's error code (53h for a critical error that the handler could only
// have ignored) and the console's message for it.
struct DosFailure {
    uint16_t dosError;
    int16_t message;
};
extern DosFailure dosFailure;

// Access and sharing modes of dosOpen.
const uint8_t kDosRead = 0x00;
const uint8_t kDosWrite = 0x01;
const uint8_t kDosDenyAll = 0x10; // refused while another program has the file open (SHARE)

// The origins of dosSeek.
enum DosSeekOrigin : uint8_t { kDosFromStart, kDosFromHere, kDosFromEnd };

int32_t dosOpen(const char* name, uint8_t mode, DosFileStep step);
// A new file with no attribute flags; fails with kDosFileExists where the name is taken.
int32_t dosCreateNew(const char* name);
int32_t dosRead(uint16_t handle, void* bytes, uint16_t length);
// A write of no bytes cuts the file at the current position.
int32_t dosWrite(uint16_t handle, const void* bytes, uint16_t length);
// The new position from the start of the file.
int32_t dosSeek(uint16_t handle, DosSeekOrigin origin, int32_t offset);
int32_t dosClose(uint16_t handle);
// A rename fails by the carry flag alone: one whose critical error the handler could only have
// ignored may have taken place.
int32_t dosRename(const char* from, const char* to);
int32_t dosDelete(const char* name);
int32_t dosAttributes(const char* name);
int32_t dosSetAttributes(const char* name, uint16_t attributes);

// The drive of a path, 1 for A: (the current drive where the path names none).
uint8_t dosDriveOf(const char* path);

} // namespace screentools
