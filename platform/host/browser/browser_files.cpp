// The console's one output file in the page's storage: the bytes are collected and stored
// whole at the commit, so a failing store leaves the file the page kept before. A storage the
// browser refuses (switched off, or denied to the page) is reported as a write-protected disk,
// a full one as a full disk.
#include <string>

#include "console_errors.h"
#include "host_files.h"
#include "page_imports.h"

namespace screentools {

namespace {
std::string openName;
std::string contentsSoFar;
bool isOpen = false;
} // namespace

int16_t hostFileOpen(const ByteString& name) {
    if (daxoPageStorageUsable() == 0) {
        return kErrorPermissionDenied;
    }
    openName.assign(reinterpret_cast<const char*>(name.bytes), name.length);
    contentsSoFar.clear();
    isOpen = true;
    return kErrorNone;
}

int16_t hostFileWrite(const uint8_t* bytes, uint16_t length) {
    if (!isOpen) {
        return kErrorPathFileAccess;
    }
    contentsSoFar.append(reinterpret_cast<const char*>(bytes), length);
    return kErrorNone;
}

int16_t hostFileCommit(std::string& contents) {
    if (!isOpen) {
        return kErrorPathFileAccess;
    }
    isOpen = false;
    const int result =
        daxoPageStore(openName.c_str(), reinterpret_cast<const uint8_t*>(contentsSoFar.data()),
                      static_cast<int>(contentsSoFar.size()));
    switch (result) {
    case kPageStored:
        contents = contentsSoFar;
        return kErrorNone;
    case kPageStoreFull:
        return kErrorDiskFull;
    case kPageStoreRefused:
        return kErrorPermissionDenied;
    default:
        return kErrorDeviceIoError;
    }
}

void hostFileAbandon() {
    isOpen = false;
    contentsSoFar.clear();
}

// The page's storage takes a file whole: no temporary files are ever left to remove.
void hostFileTidyUp() {}

} // namespace screentools
