// The helper files of the output file's replace: their names, and the clean-up after a reset
// that cut a replace short. The search runs in a disk transfer area of its own, so the program
// segment prefix's command line stays as it was.
#include "dos_file_leftovers.h"

#include "dos_file_calls.h"
#include "dos_functions.h"
#include "dos_machine.h"
#include "hex_digits.h"

namespace screentools {

namespace {

const uint16_t kPathSize = 128;
const uint16_t kSearchHiddenSystem = 0x06;
const uint8_t kReadOnly = 0x01;

// The disk transfer area of a directory search (INT 21h AH=4Eh, 4Fh).
struct FoundFile {
    uint8_t searchState[21];
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint16_t sizeLow;
    uint16_t sizeHigh;
    char name[13];
};
static_assert(__builtin_offsetof(FoundFile, name) == 30, "the DOS layout");

FoundFile found;
char path[kPathSize];     // the target's directory, then a search pattern or a found name
char* pathName = path;    // where the name goes in `path`
char bestPath[kPathSize]; // the newest complete helper so far ("" for none)

// Copies `text` (at most `length` characters) to `out`, ends it and answers its end.
char* append(char* out, const char* text, uint16_t length = 0xFFFF) {
    for (uint16_t i = 0; i < length && text[i] != '\0'; ++i) {
        *out++ = text[i];
    }
    *out = '\0';
    return out;
}

// Whether `name` has the form of `form`, where # stands for a hex digit.
bool hasForm(const char* name, const char* form) {
    uint8_t i = 0;
    for (; form[i] != '\0'; ++i) {
        const char c = name[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (form[i] == '#' ? !hex : c != form[i]) {
            return false;
        }
    }
    return name[i] == '\0';
}

// The next helper file of the search of the directory (the first when `first`); its path goes
// to `path`.
bool findHelper(bool first) {
    RegisterSet r{.ax = kDosFindNext};
    if (first) {
        append(pathName, "DAXO????.*");
        r = RegisterSet{.ax = kDosFindFirst, .cx = kSearchHiddenSystem, .dx = dosAddress(path)};
    }
    for (;;) {
        if (dosCall(r)) {
            return false;
        }
        if (hasForm(found.name, "DAXO####.TMP") || hasForm(found.name, "DAXO####.BAK")) {
            append(pathName, found.name);
            return true;
        }
        r = RegisterSet{.ax = kDosFindNext};
    }
}

// Whether the found file holds complete lines: it ends in CR LF. It is opened denying others
// any access, so a file that another program has open (where SHARE tells) does not count.
bool holdsCompleteLines() {
    if (found.sizeHigh == 0 && found.sizeLow < 2) {
        return false;
    }
    const int32_t handle = dosOpen(path, kDosRead | kDosDenyAll, kDosStepOpen);
    if (handle == kDosFailed) {
        return false;
    }
    uint8_t end[2] = {};
    const bool read = dosSeek(static_cast<uint16_t>(handle), kDosFromEnd, -2) != kDosFailed &&
                      dosRead(static_cast<uint16_t>(handle), end, 2) == 2;
    dosClose(static_cast<uint16_t>(handle));
    return read && end[0] == '\r' && end[1] == '\n';
}

} // namespace

uint16_t dosDirectoryLength(const char* path) {
    uint16_t length = 0;
    for (uint16_t i = 0; path[i] != '\0'; ++i) {
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') {
            length = static_cast<uint16_t>(i + 1);
        }
    }
    return length;
}

void dosHelperName(char* out, const char* target, uint16_t serial, const char* extension) {
    char* end = append(append(out, target, dosDirectoryLength(target)), "DAXO");
    hexWord(end, serial);
    append(end + 4, extension);
}

void dosRecoverLeftovers(const char* target) {
    RegisterSet transferArea{.ax = kDosSetTransferArea, .dx = dosAddress(&found)};
    dosCall(transferArea);
    const bool missing =
        dosAttributes(target) == kDosFailed && dosFailure.dosError == kDosFileNotFound;
    pathName = append(path, target, dosDirectoryLength(target));
    // One pass: every helper is removed as it is found, but for the newest complete one while
    // the target is missing, which goes when a newer one turns up.
    bestPath[0] = '\0';
    uint32_t bestStamp = 0;
    for (bool more = findHelper(true); more; more = findHelper(false)) {
        // A read-only helper is not the program's to take or remove: taken, it would make the
        // target read-only, and every later write of it would fail.
        if ((found.attributes & kReadOnly) != 0) {
            continue;
        }
        const uint32_t stamp = (static_cast<uint32_t>(found.date) << 16) | found.time;
        // At the same time a new line (.TMP) goes before an old one (.BAK).
        const bool newer = stamp > bestStamp || (stamp == bestStamp && found.name[9] == 'T') ||
                           bestPath[0] == '\0';
        if (missing && newer && holdsCompleteLines()) {
            if (bestPath[0] != '\0') {
                dosDelete(bestPath);
            }
            append(bestPath, path);
            bestStamp = stamp;
        } else {
            dosDelete(path);
        }
    }
    if (bestPath[0] != '\0') {
        dosRename(bestPath, target);
    }
}

} // namespace screentools
