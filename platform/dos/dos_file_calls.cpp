// The typed file steps over INT 21h, and the one place of the critical-error rule: the INT 24h
// handler fails a critical error where DOS allows it, and the call then fails with 53h; where DOS
// does not allow failing, the handler has the error ignored and the call seems to succeed. Either
// way the noted critical-error code decides the message.
#include "dos_file_calls.h"

#include "dos_functions.h"
#include "dos_machine.h"

namespace screentools {

DosFailure dosFailure = {};

namespace {

// An ignored critical error fails every step but a rename, which may have taken place. The
// registers come back in `r`.
int32_t fileCall(RegisterSet& r, DosFileStep step) {
    dosCriticalSeen = 0;
    const bool carry = dosCall(r);
    const bool critical = dosCriticalSeen != 0;
    dosCriticalSeen = 0;
    if (!carry && (!critical || step == kDosStepRename)) {
        return r.ax;
    }
    dosFailure.dosError = carry ? r.ax : kDosErrorFailedCritical;
    dosFailure.message = dosFileError(
        dosFailure.dosError, critical ? static_cast<int16_t>(dosCriticalCode & 0xFF) : -1, step);
    return kDosFailed;
}

// The same for a call whose registers other than AX do not matter after it.
int32_t fileCall(RegisterSet&& r, DosFileStep step) {
    return fileCall(r, step);
}

// The two shapes most steps share: a name in DS:DX, and a handle with a buffer.
int32_t nameCall(uint16_t function, const char* name, DosFileStep step) {
    return fileCall(RegisterSet{.ax = function, .dx = dosAddress(name)}, step);
}

int32_t handleCall(uint16_t function, uint16_t handle, const void* bytes, uint16_t length) {
    return fileCall(
        RegisterSet{.ax = function, .bx = handle, .cx = length, .dx = dosAddress(bytes)},
        kDosStepWrite);
}

} // namespace

int32_t dosOpen(const char* name, uint8_t mode, DosFileStep step) {
    return nameCall(static_cast<uint16_t>(kDosOpen | mode), name, step);
}

int32_t dosCreateNew(const char* name) {
    return nameCall(kDosCreateNew, name, kDosStepCreate);
}

int32_t dosRead(uint16_t handle, void* bytes, uint16_t length) {
    return handleCall(kDosReadHandle, handle, bytes, length);
}

int32_t dosWrite(uint16_t handle, const void* bytes, uint16_t length) {
    return handleCall(kDosWriteHandle, handle, bytes, length);
}

int32_t dosSeek(uint16_t handle, DosSeekOrigin origin, int32_t offset) {
    RegisterSet r{.ax = static_cast<uint16_t>(kDosSeek | origin),
                  .bx = handle,
                  .cx = static_cast<uint16_t>(offset >> 16),
                  .dx = static_cast<uint16_t>(offset)};
    if (fileCall(r, kDosStepWrite) == kDosFailed) {
        return kDosFailed;
    }
    return static_cast<int32_t>((static_cast<uint32_t>(r.dx) << 16) | r.ax);
}

int32_t dosClose(uint16_t handle) {
    return handleCall(kDosClose, handle, nullptr, 0);
}

int32_t dosRename(const char* from, const char* to) {
    return fileCall(RegisterSet{.ax = kDosRename, .dx = dosAddress(from), .di = dosAddress(to)},
                    kDosStepRename);
}

int32_t dosDelete(const char* name) {
    return nameCall(kDosDeleteFile, name, kDosStepWrite);
}

int32_t dosAttributes(const char* name) {
    RegisterSet r{.ax = kDosGetAttributes, .dx = dosAddress(name)};
    return fileCall(r, kDosStepOpen) == kDosFailed ? kDosFailed : r.cx;
}

int32_t dosSetAttributes(const char* name, uint16_t attributes) {
    return fileCall(RegisterSet{.ax = kDosSetAttributes, .cx = attributes, .dx = dosAddress(name)},
                    kDosStepWrite);
}

uint8_t dosDriveOf(const char* path) {
    if (path[0] != '\0' && path[1] == ':') {
        return static_cast<uint8_t>((path[0] | 0x20) - 'a' + 1);
    }
    RegisterSet r{.ax = kDosCurrentDrive};
    dosCall(r);
    return static_cast<uint8_t>((r.ax & 0xFF) + 1);
}

} // namespace screentools
