#include "host_files.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console_errors.h"
#include "ending_signals.h"
#include "temporary_files.h"

namespace screentools {

namespace {

// How the new contents reach the file.
enum class Route {
    kNone,    // no file open
    kReplace, // a temporary file renamed over the old one
    kInPlace, // the existing file rewritten where it is
};

Route route = Route::kNone;
std::string targetPath;
std::string targetDirectory; // ends with '/': where the temporary file goes, beside the target
std::string targetBase;
bool targetExists = false;
int targetFd = -1; // the existing file, open for writing (and reading where allowed)
bool targetReadable = false;
int temporaryFd = -1; // the new contents while they go by a temporary file
bool temporaryUnnamed = false;
// What the temporary file gets of the old file: its permission bits, its owner where allowed.
mode_t temporaryMode = 0600;
bool keepOwner = false;
uid_t ownerUid = 0;
gid_t ownerGid = 0;
std::string pendingContents;

// The temporary file's name while it has one, for the signal handler: the name is complete
// before the flag is set, and the flag is cleared before the name changes.
char temporaryPath[4096] = {0};
volatile sig_atomic_t temporaryNamed = 0;

void setTemporaryName(const std::string& path) {
    temporaryNamed = 0;
    std::snprintf(temporaryPath, sizeof temporaryPath, "%s", path.c_str());
    temporaryNamed = 1;
}

// Holds the ending signals back while it lives: from the moment a temporary file has a name in
// the directory until that name is recorded for the handler, a signal would leave it behind.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        endingSignalsAddTo(ending);
        ::sigprocmask(SIG_BLOCK, &ending, &saved_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t saved_;
};

void closeDescriptor(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

void dropTemporary() {
    closeDescriptor(temporaryFd);
    if (temporaryNamed) {
        temporaryNamed = 0;
        ::unlink(temporaryPath);
    }
    temporaryUnnamed = false;
}

void reset() {
    dropTemporary();
    closeDescriptor(targetFd);
    targetReadable = false;
    targetExists = false;
    pendingContents.clear();
    route = Route::kNone;
}

// Errors that say the replace by rename cannot be done here although the file itself may be
// written: no room for a second file, or, at a step in the directory (making, linking or renaming
// the temporary file), no permission there (the sticky bit may guard another user's file) or a
// file that is a mount point of its own (EBUSY at the rename).
bool replaceImpossible(int error, bool directoryStep) {
    if (error == ENOSPC || error == EDQUOT) {
        return true;
    }
    return directoryStep && (error == EACCES || error == EPERM || error == EBUSY);
}

int writeWholeAt(int fd, const std::string& bytes, off_t offset) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                   offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        written += static_cast<size_t>(n);
    }
    return 0;
}

bool readWhole(int fd, std::string& bytes) {
    bytes.clear();
    char block[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        bytes.append(block, static_cast<size_t>(n));
    }
}

void syncDirectory() {
    const int directory = ::open(targetDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

// The existing file, opened for writing: the check that it may be written, and the way to
// rewrite it in place should the rename turn out impossible.
int16_t openTarget() {
    targetFd = ::open(targetPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    targetReadable = targetFd >= 0;
    if (targetFd < 0 && errno == EACCES) {
        targetFd = ::open(targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    }
    return targetFd < 0 ? hostOpenErrorToConsole(errno) : 0;
}

int applyPermissions(int fd) {
    if (keepOwner && ::fchown(fd, ownerUid, ownerGid) != 0) {
        // Only root may give a file away; an ordinary user's file keeps that user anyway.
    }
    return ::fchmod(fd, temporaryMode) == 0 ? 0 : errno;
}

int createNamed() {
    std::string path;
    const EndingSignalsHeld held;
    const int error = createNamedTemporary(targetDirectory, targetBase, temporaryFd, path);
    if (error == 0) {
        temporaryUnnamed = false;
        setTemporaryName(path);
    }
    return error;
}

int createTemporary() {
    int error = createUnnamedTemporary(targetDirectory, temporaryFd);
    if (error == 0) {
        temporaryUnnamed = true;
    } else {
        // A file system without unnamed files, or a directory where none can be made: a named
        // file then says what is wrong, if anything (a deleted directory refuses O_TMPFILE with
        // EPERM but a name with ENOENT).
        error = createNamed();
    }
    return error == 0 ? applyPermissions(temporaryFd) : error;
}

// Whether a failed link says that the unnamed file cannot be linked at all (no /proc and no
// privilege: ENOENT although the directory is there), rather than a fault of the directory.
bool cannotLinkUnnamed(int error) {
    return error == ENOENT && ::access(targetDirectory.c_str(), F_OK) == 0;
}

// Where the unnamed file cannot be linked, the contents go to a named temporary file instead.
int redoAsNamed() {
    dropTemporary();
    int error = createNamed();
    if (error == 0) {
        error = applyPermissions(temporaryFd);
    }
    if (error == 0) {
        error = writeWholeAt(temporaryFd, pendingContents, 0);
    }
    if (error == 0 && ::fsync(temporaryFd) != 0) {
        error = errno;
    }
    return error;
}

// Gives the unnamed temporary file a name: the target's own when there is no old file (`placed`:
// nothing more to do), else a fresh temporary name to rename from.
int nameUnnamedTemporary(bool& placed) {
    placed = false;
    int error = EEXIST;
    if (!targetExists) {
        error = linkUnnamedTemporary(temporaryFd, targetPath);
        placed = error == 0;
    }
    if (error == EEXIST) {
        std::string path;
        const EndingSignalsHeld held;
        error = linkUnnamedUnderTemporaryName(temporaryFd, targetDirectory, targetBase, path);
        if (error == 0) {
            setTemporaryName(path);
        }
    }
    return cannotLinkUnnamed(error) ? redoAsNamed() : error;
}

// Writes the new contents over the old from the start, cuts the file to their length and
// flushes it. A failure halfway puts the old contents back where they could be read.
int16_t rewriteInPlace() {
    std::string old;
    const bool haveOld = targetReadable && readWhole(targetFd, old);
    int error = writeWholeAt(targetFd, pendingContents, 0);
    if (error == 0 && ::ftruncate(targetFd, static_cast<off_t>(pendingContents.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(targetFd) != 0) {
        error = errno;
    }
    if (error != 0 && haveOld && writeWholeAt(targetFd, old, 0) == 0 &&
        ::ftruncate(targetFd, static_cast<off_t>(old.size())) == 0) {
        ::fsync(targetFd);
    }
    return error == 0 ? 0 : hostWriteErrorToConsole(error);
}

// A step of the replace failed with `error`: the file is rewritten in place where only the
// replace is impossible, else the failure stands.
int16_t afterReplaceFailure(int error, bool directoryStep) {
    if (targetExists && replaceImpossible(error, directoryStep)) {
        dropTemporary();
        route = Route::kInPlace;
        return rewriteInPlace();
    }
    // A target that became a directory is refused as one found at the opening.
    return directoryStep && error == EISDIR ? static_cast<int16_t>(kErrorPathFileAccess)
                                            : hostWriteErrorToConsole(error);
}

int16_t commitByReplace() {
    if (::fsync(temporaryFd) != 0) {
        return afterReplaceFailure(errno, false);
    }
    bool placed = false;
    if (temporaryUnnamed) {
        const int error = nameUnnamedTemporary(placed);
        if (error != 0) {
            return afterReplaceFailure(error, true);
        }
    }
    if (!placed && ::rename(temporaryPath, targetPath.c_str()) != 0) {
        return afterReplaceFailure(errno, true);
    }
    temporaryNamed = 0;
    // The file stays open, and locked, until its name is the target's. Its data are on disk
    // already, so closing it cannot fail in a way that matters.
    closeDescriptor(temporaryFd);
    removeAbandonedTemporaries(targetDirectory, targetBase);
    // Make the rename (and the removals) durable.
    syncDirectory();
    return 0;
}

} // namespace

int16_t hostFileOpen(const ByteString& name) {
    reset();
    // A file-size limit must show as a failed write ("Disk full"), not kill the program. A
    // handler of the program's own (the ending signals') already tells that case apart.
    struct sigaction fileSizeAction;
    if (sigaction(SIGXFSZ, nullptr, &fileSizeAction) == 0 &&
        (fileSizeAction.sa_flags & SA_SIGINFO) == 0 && fileSizeAction.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
    targetPath.assign(reinterpret_cast<const char*>(name.bytes), name.length);
    const size_t slash = targetPath.rfind('/');
    targetDirectory = slash == std::string::npos ? "./" : targetPath.substr(0, slash + 1);
    targetBase = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);

    struct stat existing;
    if (::stat(targetPath.c_str(), &existing) == 0) {
        // A directory of that name, or a file without any write permission (the host's form of
        // a read-only file, whoever runs the program), may not be opened for writing.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0) {
            return kErrorPathFileAccess;
        }
        const int16_t error = openTarget();
        if (error != 0) {
            reset();
            return error;
        }
        targetExists = true;
        keepOwner = true;
        ownerUid = existing.st_uid;
        ownerGid = existing.st_gid;
        temporaryMode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return hostOpenErrorToConsole(errno);
    } else {
        keepOwner = false;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        temporaryMode = 0666 & ~mask;
    }

    // A file with several names keeps them all only when it is rewritten where it is. (A
    // symbolic link of that name is itself replaced, its target left alone.)
    struct stat link;
    if (targetExists && ::lstat(targetPath.c_str(), &link) == 0 && S_ISREG(link.st_mode) &&
        link.st_nlink > 1) {
        route = Route::kInPlace;
        return 0;
    }
    const int error = createTemporary();
    if (error == 0) {
        route = Route::kReplace;
        return 0;
    }
    if (targetExists && replaceImpossible(error, true)) {
        dropTemporary();
        route = Route::kInPlace;
        return 0;
    }
    reset();
    return hostOpenErrorToConsole(error);
}

int16_t hostFileWrite(const uint8_t* bytes, uint16_t length) {
    if (route == Route::kNone) {
        return kErrorPathFileAccess;
    }
    if (route == Route::kReplace) {
        size_t written = 0;
        while (written < length) {
            const ssize_t n = ::write(temporaryFd, bytes + written, length - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                const int error = errno;
                if (targetExists && replaceImpossible(error, false)) {
                    // No room for a second file: the old one takes the new contents at the end.
                    dropTemporary();
                    route = Route::kInPlace;
                    break;
                }
                reset();
                return hostWriteErrorToConsole(error);
            }
            written += static_cast<size_t>(n);
        }
    }
    pendingContents.append(reinterpret_cast<const char*>(bytes), length);
    return 0;
}

int16_t hostFileCommit(std::string& contents) {
    int16_t error = kErrorPathFileAccess;
    if (route == Route::kReplace) {
        error = commitByReplace();
    } else if (route == Route::kInPlace) {
        error = rewriteInPlace();
    }
    if (error == 0) {
        contents.swap(pendingContents);
    }
    reset();
    return error;
}

void hostFileAbandon() {
    reset();
}

void hostFileAbandonFromSignal() {
    if (temporaryNamed) {
        ::unlink(temporaryPath);
    }
}

} // namespace screentools
