/*
 * Decides from errno values and stat results alone, without touching the file system.
 */
#include "path_policy.h"

#include <cerrno>
#include <unistd.h>

namespace screentools {

bool replaceImpossible(int error, bool directoryStep) {
    if (error == ENOSPC || error == EDQUOT) {
        return true;
    }
    return directoryStep && (error == EACCES || error == EPERM || error == EBUSY);
}

bool isSharedDirectory(const struct stat& directory) {
    // A directory of mode 1777 passes; 0777 (not sticky) and 1775 (not writable by others) do not.
    return S_ISDIR(directory.st_mode) && (directory.st_mode & S_ISVTX) != 0 &&
           (directory.st_mode & S_IWOTH) != 0;
}

bool mayFollowLink(const struct stat& link, const struct stat& directory) {
    return !isSharedDirectory(directory) || link.st_uid == ::geteuid() ||
           link.st_uid == directory.st_uid;
}

} // namespace screentools
