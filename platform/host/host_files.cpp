#include "host_files.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console_errors.h"

namespace screentools {

namespace {

int temporaryFd = -1;
char temporaryPath[512] = {0};
std::string targetPath;
std::string targetDirectory; // where the temporary file goes: beside the target
std::string pendingContents;

void closeAndRemoveTemporary() {
    pendingContents.clear();
    if (temporaryFd >= 0) {
        ::close(temporaryFd);
        temporaryFd = -1;
    }
    if (temporaryPath[0] != '\0') {
        ::unlink(temporaryPath);
        temporaryPath[0] = '\0';
    }
}

} // namespace

int16_t hostOpenErrorToConsole(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
        return kErrorPathFileAccess;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
        return kErrorPermissionDenied;
    case EIO:
        return kErrorDeviceIoError;
    case ENXIO:
    case ENODEV:
        return kErrorDeviceUnavailable;
    case ENOMEDIUM:
        return kErrorDiskNotReady;
    case EMEDIUMTYPE:
        return kErrorDiskMediaError;
    case ENOSPC: // no room for a new directory entry
    case EDQUOT:
    case EMFILE:
    case ENFILE:
    default:
        return kErrorTooManyFiles;
    }
}

int16_t hostWriteErrorToConsole(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kErrorDiskFull;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
        return kErrorPermissionDenied;
    case EIO:
        return kErrorDeviceIoError;
    case ENXIO:
    case ENODEV:
        return kErrorDeviceUnavailable;
    case ENOMEDIUM:
        return kErrorDiskNotReady;
    case EMEDIUMTYPE:
        return kErrorDiskMediaError;
    case ENOENT:
    case ENOTDIR:
        return kErrorPathNotFound;
    default:
        return kErrorPathFileAccess;
    }
}

int16_t hostFileOpen(const ByteString& name) {
    closeAndRemoveTemporary();
    // A file-size limit must show as a failed write ("Disk full"), not kill the program. A
    // handler of the program's own (the ending signals') already tells that case apart.
    struct sigaction fileSizeAction;
    if (sigaction(SIGXFSZ, nullptr, &fileSizeAction) == 0 &&
        (fileSizeAction.sa_flags & SA_SIGINFO) == 0 && fileSizeAction.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
    targetPath.assign(reinterpret_cast<const char*>(name.bytes), name.length);

    mode_t mode = 0666;
    struct stat existing;
    const bool exists = ::stat(targetPath.c_str(), &existing) == 0;
    if (exists) {
        // A directory of that name, or a file without any write permission (the host's form of
        // a read-only file, whoever runs the program), may not be opened for writing.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0) {
            return kErrorPathFileAccess;
        }
        const int probe = ::open(targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (probe < 0) {
            return hostOpenErrorToConsole(errno);
        }
        ::close(probe);
        mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return hostOpenErrorToConsole(errno);
    }

    // The temporary file lies in the target's own directory, so that the rename stays on one
    // file system.
    const size_t slash = targetPath.rfind('/');
    targetDirectory = slash == std::string::npos ? "." : targetPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
    static unsigned serial = 0;
    std::snprintf(temporaryPath, sizeof temporaryPath, "%s/.%s.%ld.%u.tmp", targetDirectory.c_str(),
                  base.c_str(), static_cast<long>(::getpid()), serial++);
    temporaryFd = ::open(temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (temporaryFd < 0) {
        const int error = errno;
        temporaryPath[0] = '\0';
        return hostOpenErrorToConsole(error);
    }
    if (exists) {
        // Keep the old file's owner where allowed, and its permission bits.
        if (::fchown(temporaryFd, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give a file away; an ordinary user's file keeps that user anyway.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temporaryFd, mode) != 0) {
        const int error = errno;
        closeAndRemoveTemporary();
        return hostOpenErrorToConsole(error);
    }
    return 0;
}

int16_t hostFileWrite(const uint8_t* bytes, uint16_t length) {
    if (temporaryFd < 0) {
        return kErrorPathFileAccess;
    }
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(temporaryFd, bytes + written, length - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            closeAndRemoveTemporary();
            return hostWriteErrorToConsole(error);
        }
        written += static_cast<size_t>(n);
    }
    pendingContents.append(reinterpret_cast<const char*>(bytes), length);
    return 0;
}

int16_t hostFileCommit(std::string& contents) {
    if (temporaryFd < 0) {
        return kErrorPathFileAccess;
    }
    const bool synced = ::fsync(temporaryFd) == 0;
    const int syncError = errno;
    const bool closed = ::close(temporaryFd) == 0;
    const int closeError = errno;
    temporaryFd = -1;
    if (!synced || !closed) {
        closeAndRemoveTemporary();
        return hostWriteErrorToConsole(synced ? closeError : syncError);
    }
    if (::rename(temporaryPath, targetPath.c_str()) != 0) {
        const int error = errno;
        closeAndRemoveTemporary();
        return error == EISDIR ? static_cast<int16_t>(kErrorPathFileAccess)
                               : hostWriteErrorToConsole(error);
    }
    temporaryPath[0] = '\0';
    contents.swap(pendingContents);
    pendingContents.clear();
    // Make the rename itself durable.
    const int directory = ::open(targetDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return 0;
}

void hostFileAbandon() {
    closeAndRemoveTemporary();
}

void hostFileAbandonFromSignal() {
    if (temporaryPath[0] != '\0') {
        ::unlink(temporaryPath);
    }
}

} // namespace screentools
