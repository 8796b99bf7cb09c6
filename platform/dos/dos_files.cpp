// The console's one output file through DOS (INT 21h). The new contents go to a temporary file
// in the target's own directory, which then replaces the old file by renames (old file to a
// backup name, temporary file to the target, backup deleted), so that a failure at any step
// leaves the old file as it was. Where the temporary file cannot be had for lack of space (a
// short write, or a full directory), an existing file is rewritten in place instead, as long as
// the new contents fit in the one cluster the old file holds already. Critical errors are failed
// by the INT 24h handler and reported like any other DOS error (dos_file_errors.cpp).
#include "bytestring.h"
#include "console_errors.h"
#include "dos_file_errors.h"
#include "dos_machine.h"
#include "machine.h"

namespace screentools {

namespace {

const uint16_t kPathSize = 128;
const uint16_t kKeptBytes = 512; // the console's buffer: what one flush can hand over
const uint16_t kAttributeReadOnly = 0x01;
const uint16_t kAttributeHiddenSystem = 0x06;
const uint16_t kAttributeVolumeOrDirectory = 0x18;
const uint16_t kDosFileNotFound = 0x02;
const uint16_t kDosAccessDenied = 0x05;
const uint16_t kDosFileExists = 0x50;
const uint8_t kNameAttempts = 32;

char targetName[kPathSize];
char temporaryName[kPathSize];
char backupName[kPathSize];
uint16_t directoryLength = 0; // the drive and directory part of targetName

bool fileActive = false;
bool targetExists = false;
uint16_t targetAttributes = 0;
uint32_t targetSize = 0;
bool temporaryCreated = false;
bool temporaryOpen = false;
uint16_t temporaryHandle = 0;
bool inPlace = false;
uint32_t temporaryWritten = 0;

uint8_t keptBytes[kKeptBytes];
uint16_t keptLength = 0;
bool keptOverflow = false;

uint16_t address(const void* pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

// One file call; on failure `error` gets the console's message for it. A critical error counts
// as a failure even where the handler could only have it ignored.
bool fileCall(RegisterSet& r, int16_t& error, DosFileStep step) {
    dosCriticalSeen = 0;
    const bool failed = dosCall(r);
    if (!failed && !dosCriticalSeen) {
        return true;
    }
    const int16_t critical = dosCriticalSeen ? static_cast<int16_t>(dosCriticalCode & 0xFF) : -1;
    dosCriticalSeen = 0;
    error = dosFileError(failed ? r.ax : kDosErrorFailedCritical, critical, step);
    return false;
}

bool closeHandle(uint16_t handle, int16_t& error) {
    RegisterSet r = {};
    r.ax = 0x3E00;
    r.bx = handle;
    return fileCall(r, error, kDosStepWrite);
}

void deleteFile(const char* name) {
    RegisterSet r = {};
    r.ax = 0x4100;
    r.dx = address(name);
    dosCall(r);
}

// A rename that fails only by the carry flag: one whose critical error the handler could only
// have ignored may have taken place. `error` gets the message, the critical error's when the
// handler failed the call.
bool renameFile(const char* from, const char* to, RegisterSet& r, int16_t& error) {
    r = RegisterSet{};
    r.ax = 0x5600;
    r.dx = address(from);
    r.di = address(to);
    dosCriticalSeen = 0;
    if (!dosCall(r)) {
        return true;
    }
    const int16_t critical = dosCriticalSeen ? static_cast<int16_t>(dosCriticalCode & 0xFF) : -1;
    dosCriticalSeen = 0;
    error = dosFileError(r.ax, critical, kDosStepWrite);
    return false;
}

// targetName's directory, then "DAXO", four hex digits and the extension.
void makeSiblingName(char* out, uint16_t serial, const char* extension) {
    static const char kDigits[] = "0123456789ABCDEF";
    uint16_t n = 0;
    for (; n < directoryLength; ++n) {
        out[n] = targetName[n];
    }
    const char* stem = "DAXO";
    for (uint8_t i = 0; stem[i] != '\0'; ++i) {
        out[n++] = stem[i];
    }
    for (int8_t shift = 12; shift >= 0; shift = static_cast<int8_t>(shift - 4)) {
        out[n++] = kDigits[(serial >> shift) & 15];
    }
    for (uint8_t i = 0; extension[i] != '\0'; ++i) {
        out[n++] = extension[i];
    }
    out[n] = '\0';
}

uint16_t nameSeed() {
    return peekWord(kBiosDataSegment, kBiosTickCount);
}

void dropTemporary() {
    if (temporaryOpen) {
        int16_t ignored = 0;
        closeHandle(temporaryHandle, ignored);
        temporaryOpen = false;
    }
    if (temporaryCreated) {
        deleteFile(temporaryName);
        temporaryCreated = false;
    }
}

// Looks at the existing target: 0 when it may be written (or does not exist), else the error.
int16_t examineTarget() {
    int16_t error = 0;
    RegisterSet r = {};
    r.ax = 0x4300;
    r.dx = address(targetName);
    if (!fileCall(r, error, kDosStepOpen)) {
        if (r.ax == kDosFileNotFound) {
            targetExists = false;
            return 0;
        }
        return error;
    }
    targetExists = true;
    targetAttributes = r.cx;
    if ((r.cx & (kAttributeReadOnly | kAttributeVolumeOrDirectory)) != 0) {
        return kErrorPathFileAccess;
    }
    // It must open for writing (a share or lock restriction, a write-protected disk show here).
    r = RegisterSet{};
    r.ax = 0x3D01;
    r.dx = address(targetName);
    if (!fileCall(r, error, kDosStepOpen)) {
        return error;
    }
    const uint16_t handle = r.ax;
    r = RegisterSet{};
    r.ax = 0x4202; // its size: the end of the file from position 0
    r.bx = handle;
    targetSize = fileCall(r, error, kDosStepOpen) ? (static_cast<uint32_t>(r.dx) << 16) | r.ax : 0;
    error = 0;
    closeHandle(handle, error);
    return error;
}

// The target drive's cluster size and free bytes (INT 21h AH=36h); false when DOS does not say.
bool driveSpace(uint32_t& cluster, uint32_t& free) {
    RegisterSet r = {};
    r.ax = 0x3600;
    if (directoryLength >= 2 && targetName[1] == ':') {
        r.dx = static_cast<uint16_t>((targetName[0] | 0x20) - 'a' + 1);
    }
    dosCall(r);
    if (r.ax == 0xFFFF) {
        return false;
    }
    cluster = static_cast<uint32_t>(r.ax) * r.cx;
    free = cluster * r.bx;
    return true;
}

uint32_t clusterBytes() {
    uint32_t cluster = 0;
    uint32_t free = 0;
    return driveSpace(cluster, free) ? cluster : 0;
}

// Whether `length` more bytes after `written` find room on the drive. Asked before writing, as
// a drive may accept a write it has no room for (DOSBox's FAT images do) rather than cut it
// short as DOS does.
bool roomFor(uint32_t written, uint16_t length) {
    uint32_t cluster = 0;
    uint32_t free = 0;
    if (!driveSpace(cluster, free) || cluster == 0) {
        return true; // DOS will tell by a short write
    }
    const uint32_t held = (written + cluster - 1) / cluster;
    const uint32_t needed = (written + length + cluster - 1) / cluster;
    return (needed - held) * cluster <= free;
}

bool canRewriteInPlace() {
    // An old file of one or more bytes holds a cluster that the new contents can reuse; an empty
    // one has nothing to lose.
    return targetExists && !keptOverflow && (targetSize == 0 || keptLength <= clusterBytes());
}

int16_t rewriteInPlace() {
    // Written over the old contents from the start, then cut after them (a write of no bytes
    // cuts the file at the current position). The contents fit in the cluster the file holds,
    // so no space is needed.
    int16_t error = 0;
    RegisterSet r = {};
    r.ax = 0x3D01;
    r.dx = address(targetName);
    if (!fileCall(r, error, kDosStepOpen)) {
        return error;
    }
    const uint16_t handle = r.ax;
    r = RegisterSet{};
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = keptLength;
    r.dx = address(keptBytes);
    if (!fileCall(r, error, kDosStepWrite)) {
        closeHandle(handle, error);
        return error;
    }
    const bool complete = r.ax == keptLength;
    r = RegisterSet{};
    r.ax = 0x4000;
    r.bx = handle;
    if (complete && !fileCall(r, error, kDosStepWrite)) {
        closeHandle(handle, error);
        return error;
    }
    if (!closeHandle(handle, error)) {
        return error;
    }
    return complete ? 0 : static_cast<int16_t>(kErrorDiskFull);
}

// The temporary file replaces the target.
int16_t replaceTarget() {
    int16_t error = 0;
    RegisterSet r = {};
    if (!targetExists) {
        if (!renameFile(temporaryName, targetName, r, error)) {
            return error;
        }
        temporaryCreated = false;
        return 0;
    }
    bool backedUp = false;
    const uint16_t seed = nameSeed();
    for (uint8_t attempt = 0; attempt < kNameAttempts && !backedUp; ++attempt) {
        makeSiblingName(backupName, static_cast<uint16_t>(seed + attempt), ".BAK");
        if (renameFile(targetName, backupName, r, error)) {
            backedUp = true;
        } else if (r.ax != kDosAccessDenied && r.ax != kDosFileExists) {
            return error;
        }
    }
    if (!backedUp) {
        return error;
    }
    if (!renameFile(temporaryName, targetName, r, error)) {
        int16_t ignored = 0;
        renameFile(backupName, targetName, r, ignored);
        return error;
    }
    temporaryCreated = false;
    deleteFile(backupName);
    if ((targetAttributes & kAttributeHiddenSystem) != 0) {
        r = RegisterSet{};
        r.ax = 0x4301;
        r.cx = targetAttributes & 0x27;
        r.dx = address(targetName);
        dosCall(r);
    }
    return 0;
}

} // namespace

int16_t machineFileOpen(const ByteString& name) {
    machineFileAbandon();
    uint16_t length = name.length < kPathSize - 1 ? name.length : kPathSize - 1;
    directoryLength = 0;
    for (uint16_t i = 0; i < length; ++i) {
        targetName[i] = static_cast<char>(name.bytes[i]);
        if (targetName[i] == '\\' || targetName[i] == '/' || targetName[i] == ':') {
            directoryLength = static_cast<uint16_t>(i + 1);
        }
    }
    targetName[length] = '\0';
    // Room for the sibling names: directory, 8 characters and an extension.
    if (directoryLength + 13 > kPathSize) {
        return kErrorPathNotFound;
    }
    const int16_t examined = examineTarget();
    if (examined != 0) {
        return examined;
    }
    keptLength = 0;
    keptOverflow = false;
    inPlace = false;
    const uint16_t seed = nameSeed();
    int16_t error = 0;
    for (uint8_t attempt = 0; attempt < kNameAttempts; ++attempt) {
        makeSiblingName(temporaryName, static_cast<uint16_t>(seed + attempt), ".TMP");
        RegisterSet r = {};
        r.ax = 0x5B00; // create a new file, no attribute flags; fails when the name exists
        r.dx = address(temporaryName);
        if (fileCall(r, error, kDosStepCreate)) {
            temporaryHandle = r.ax;
            temporaryWritten = 0;
            temporaryCreated = true;
            temporaryOpen = true;
            fileActive = true;
            return 0;
        }
        if (r.ax == kDosFileExists) {
            continue;
        }
        if (r.ax == kDosAccessDenied && targetExists) {
            // No directory entry to spare: the old file is rewritten where it is.
            inPlace = true;
            fileActive = true;
            return 0;
        }
        return error;
    }
    return error;
}

int16_t machineFileWrite(const uint8_t* bytes, uint16_t length) {
    if (!fileActive) {
        return kErrorPathFileAccess;
    }
    if (keptLength + length <= kKeptBytes) {
        for (uint16_t i = 0; i < length; ++i) {
            keptBytes[keptLength + i] = bytes[i];
        }
        keptLength = static_cast<uint16_t>(keptLength + length);
    } else {
        keptOverflow = true;
    }
    if (inPlace) {
        return keptOverflow ? static_cast<int16_t>(kErrorDiskFull) : 0;
    }
    int16_t error = 0;
    RegisterSet r = {};
    r.ax = 0x4000;
    r.bx = temporaryHandle;
    r.cx = length;
    r.dx = address(bytes);
    const bool room = roomFor(temporaryWritten, length);
    if (room && !fileCall(r, error, kDosStepWrite)) {
        machineFileAbandon();
        return error;
    }
    temporaryWritten += room ? r.ax : 0;
    if (!room || r.ax < length) {
        // The disk is full: the temporary file goes, and the old file may take the new line.
        dropTemporary();
        if (canRewriteInPlace()) {
            inPlace = true;
            return 0;
        }
        machineFileAbandon();
        return kErrorDiskFull;
    }
    return 0;
}

int16_t machineFileCommit() {
    if (!fileActive) {
        return kErrorPathFileAccess;
    }
    int16_t error = 0;
    if (inPlace) {
        error = canRewriteInPlace() ? rewriteInPlace() : static_cast<int16_t>(kErrorDiskFull);
    } else {
        temporaryOpen = false;
        if (!closeHandle(temporaryHandle, error)) {
            dropTemporary();
        } else {
            error = replaceTarget();
        }
    }
    machineFileAbandon();
    return error;
}

void machineFileAbandon() {
    dropTemporary();
    fileActive = false;
    inPlace = false;
}

} // namespace screentools
