// The console's one output file through DOS. The new contents go to a temporary file in the
// target's own directory (dos_file_leftovers.h names the helper files), which then replaces the
// old file in four steps:
//   1. the temporary file is written and closed;
//   2. the old file is renamed to the backup name;
//   3. the temporary file is renamed to the target's name;
//   4. the backup is deleted (and a hidden or system attribute put back on the new file).
// A failure at any step leaves the old file as it was (a failed step 3 renames the backup back).
// A reset during step 1 leaves the old file and a temporary file, complete or not; between 2
// and 3 no target, the old file in the backup and the new one, complete, in the temporary file;
// between 3 and 4 the new file and the backup. The next run cleans up: the newest complete line
// takes the missing target's name, and the helper files go.
// Where the temporary file cannot be had for lack of room (no free cluster, a short write, or
// no free directory entry), an existing file is rewritten in place instead, as long as the new
// contents fit in the one cluster the old file holds already; a file that does not take its new
// length gets its old bytes back. A drive that is never written (a CD-ROM) is refused at once.
#include "bytestring.h"
#include "console_errors.h"
#include "dos_file_calls.h"
#include "dos_file_leftovers.h"
#include "dos_functions.h"
#include "dos_machine.h"
#include "machine.h"

namespace screentools {

namespace {

const uint16_t kPathSize = 128;
const uint16_t kKeptBytes = 512; // the console's buffer: what one flush can hand over
const uint16_t kAttributeReadOnly = 0x01;
const uint16_t kAttributeHiddenSystem = 0x06;
const uint16_t kAttributeVolumeOrDirectory = 0x18;
const uint16_t kAttributesKept = 0x27; // read-only, hidden, system, archive
const uint8_t kNameAttempts = 32;

char targetName[kPathSize];
char temporaryName[kPathSize];
char backupName[kPathSize];

bool fileActive = false;
bool targetExists = false;
uint16_t targetAttributes = 0;
uint32_t targetSize = 0;
bool temporaryCreated = false;
bool temporaryOpen = false;
uint16_t temporaryHandle = 0;
uint32_t temporaryWritten = 0;
// 0 for the replace by renames; for a rewrite in place, the message of what stood in the way of
// the replace (no room on the disk, no directory entry), reported should the file not take its
// new length.
int16_t inPlaceMessage = 0;

uint8_t keptBytes[kKeptBytes];
uint16_t keptLength = 0;
bool keptOverflow = false;
uint8_t oldBytes[kKeptBytes]; // those the rewrite in place covers

uint16_t nameSeed() {
    return peekWord(kBiosDataSegment, kBiosTickCount);
}

void dropTemporary() {
    if (temporaryOpen) {
        dosClose(temporaryHandle);
        temporaryOpen = false;
    }
    if (temporaryCreated) {
        dosDelete(temporaryName);
        temporaryCreated = false;
    }
}

// Whether the target's drive is never written: a CD-ROM, as MSCDEX tells (INT 2Fh AX=150Bh).
bool driveIsReadOnly() {
    RegisterSet r{.ax = kMultiplexCdRomDrive,
                  .cx = static_cast<uint16_t>(dosDriveOf(targetName) - 1)};
    dosSoftwareInterrupt(kMultiplexInterrupt, &r);
    return r.bx == 0xADAD && r.ax != 0;
}

// The target's length, opened with `mode` and closed again; kDosFailed when a step fails.
int32_t fileLength(uint8_t mode) {
    const int32_t opened = dosOpen(targetName, mode, kDosStepOpen);
    if (opened == kDosFailed) {
        return kDosFailed;
    }
    const int32_t length = dosSeek(static_cast<uint16_t>(opened), kDosFromEnd, 0);
    return dosClose(static_cast<uint16_t>(opened)) == kDosFailed ? kDosFailed : length;
}

// Looks at the existing target: 0 when it may be written (or does not exist), else the error.
int16_t examineTarget() {
    const int32_t attributes = dosAttributes(targetName);
    targetExists = attributes != kDosFailed;
    if (!targetExists) {
        return dosFailure.dosError == kDosFileNotFound ? 0 : dosFailure.message;
    }
    targetAttributes = static_cast<uint16_t>(attributes);
    if ((attributes & (kAttributeReadOnly | kAttributeVolumeOrDirectory)) != 0) {
        return kErrorPathFileAccess;
    }
    // It must open for writing (a share or lock restriction, a write-protected disk show here).
    const int32_t size = fileLength(kDosWrite);
    if (size == kDosFailed) {
        return dosFailure.message;
    }
    targetSize = static_cast<uint32_t>(size);
    return 0;
}

// The target drive's cluster size and free bytes (INT 21h AH=36h); false when DOS does not say.
bool driveSpace(uint32_t& cluster, uint32_t& free) {
    RegisterSet r{.ax = kDosFreeSpace, .dx = dosDriveOf(targetName)};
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

// Writes `bytes` over the target from its start and, when `cut`, cuts it after them (a write of
// no bytes cuts at the current position). No seek on the handle: DOSBox's FAT images lose a
// write that follows a seek to the end of a file. 0, or the message.
int16_t writeOver(const uint8_t* bytes, uint16_t length, bool cut) {
    const int32_t opened = dosOpen(targetName, kDosWrite, kDosStepOpen);
    if (opened == kDosFailed) {
        return dosFailure.message;
    }
    const uint16_t handle = static_cast<uint16_t>(opened);
    const int32_t written = dosWrite(handle, bytes, length);
    int16_t error = 0;
    if (written == kDosFailed || (cut && dosWrite(handle, bytes, 0) == kDosFailed)) {
        error = dosFailure.message;
    } else if (written != length) {
        error = kErrorDiskFull;
    }
    if (dosClose(handle) == kDosFailed && error == 0) {
        error = dosFailure.message;
    }
    return error;
}

// The new contents over the old file, which fit in the cluster it holds, so no space is
// needed. The length is read back, since a drive may pass over the cut (DOSBox's FAT images
// do); should the file not take its new length, or a step fail, the old bytes that the new ones
// covered are written back (and the file cut back to its old length where the new contents
// made it longer).
int16_t rewriteInPlace() {
    const int32_t opened = dosOpen(targetName, kDosRead, kDosStepOpen);
    if (opened == kDosFailed) {
        return dosFailure.message;
    }
    const int32_t oldLength = dosRead(static_cast<uint16_t>(opened), oldBytes, keptLength);
    const int16_t readError = dosFailure.message;
    dosClose(static_cast<uint16_t>(opened));
    if (oldLength == kDosFailed) {
        return readError;
    }
    int16_t error = writeOver(keptBytes, keptLength, true);
    if (error == 0) {
        const int32_t length = fileLength(kDosRead);
        error = length == kDosFailed   ? dosFailure.message
                : length != keptLength ? inPlaceMessage
                                       : 0;
    }
    if (error != 0) {
        writeOver(oldBytes, static_cast<uint16_t>(oldLength),
                  targetSize == static_cast<uint32_t>(oldLength));
    }
    return error;
}

// The temporary file replaces the target (steps 2 to 4 above).
int16_t replaceTarget() {
    if (!targetExists) {
        if (dosRename(temporaryName, targetName) == kDosFailed) {
            return dosFailure.message;
        }
        temporaryCreated = false;
        return 0;
    }
    bool backedUp = false;
    const uint16_t seed = nameSeed();
    for (uint8_t attempt = 0; attempt < kNameAttempts && !backedUp; ++attempt) {
        dosHelperName(backupName, targetName, static_cast<uint16_t>(seed + attempt), ".BAK");
        backedUp = dosRename(targetName, backupName) != kDosFailed;
        // A name already taken is refused as access denied (DOS 3) or as existing.
        if (!backedUp && dosFailure.dosError != kDosAccessDenied &&
            dosFailure.dosError != kDosFileExists) {
            return dosFailure.message;
        }
    }
    if (!backedUp) {
        return dosFailure.message;
    }
    if (dosRename(temporaryName, targetName) == kDosFailed) {
        const int16_t error = dosFailure.message;
        dosRename(backupName, targetName);
        return error;
    }
    temporaryCreated = false;
    dosDelete(backupName);
    if ((targetAttributes & kAttributeHiddenSystem) != 0) {
        dosSetAttributes(targetName, targetAttributes & kAttributesKept);
    }
    return 0;
}

} // namespace

int16_t machineFileOpen(const ByteString& name) {
    machineFileAbandon();
    // Room for the helpers' names too: the directory, 8 characters and an extension. (DOS
    // itself takes paths of up to 64 characters.)
    if (name.length > kPathSize - 14) {
        return kErrorPathNotFound;
    }
    for (uint16_t i = 0; i < name.length; ++i) {
        targetName[i] = static_cast<char>(name.bytes[i]);
    }
    targetName[name.length] = '\0';
    if (driveIsReadOnly()) {
        return kErrorPermissionDenied;
    }
    dosRecoverLeftovers(targetName);
    const int16_t examined = examineTarget();
    if (examined != 0) {
        return examined;
    }
    keptLength = 0;
    keptOverflow = false;
    inPlaceMessage = 0;
    const uint16_t seed = nameSeed();
    for (uint8_t attempt = 0; attempt < kNameAttempts; ++attempt) {
        dosHelperName(temporaryName, targetName, static_cast<uint16_t>(seed + attempt), ".TMP");
        const int32_t handle = dosCreateNew(temporaryName);
        if (handle != kDosFailed) {
            temporaryHandle = static_cast<uint16_t>(handle);
            temporaryWritten = 0;
            temporaryCreated = true;
            temporaryOpen = true;
            fileActive = true;
            return 0;
        }
        const uint16_t dosError = dosFailure.dosError;
        if (dosError == kDosFileExists) {
            continue;
        }
        // No directory entry to spare (DOS says access denied, DOSBox file not found): the old
        // file is rewritten where it is.
        if ((dosError == kDosAccessDenied || dosError == kDosFileNotFound) && targetExists) {
            inPlaceMessage = kErrorTooManyFiles;
            fileActive = true;
            return 0;
        }
        break;
    }
    return dosFailure.message;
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
    if (inPlaceMessage != 0) {
        return keptOverflow ? inPlaceMessage : 0;
    }
    int32_t written = 0;
    if (roomFor(temporaryWritten, length)) {
        written = dosWrite(temporaryHandle, bytes, length);
        if (written == kDosFailed) {
            const int16_t error = dosFailure.message;
            machineFileAbandon();
            return error;
        }
    }
    temporaryWritten += static_cast<uint32_t>(written);
    if (written < length) {
        // The disk is full: the temporary file goes, and the old file may take the new line.
        dropTemporary();
        if (canRewriteInPlace()) {
            inPlaceMessage = kErrorDiskFull;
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
    if (inPlaceMessage != 0) {
        error = canRewriteInPlace() ? rewriteInPlace() : inPlaceMessage;
    } else {
        temporaryOpen = false;
        if (dosClose(temporaryHandle) == kDosFailed) {
            error = dosFailure.message;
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
    inPlaceMessage = 0;
}

} // namespace screentools
