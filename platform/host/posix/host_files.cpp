#include "host_files.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

#include "console_errors.h"
#include "ending_signals.h"
#include "file_size_signal.h"
#include "temporary_files.h"

namespace screentools {

namespace {

// How the new contents reach the file.
enum class Route {
    kNone,    // no file open
    kReplace, // a temporary file renamed over the old one
    kInPlace, // the existing file rewritten where it is
};

// The one output file while it is open; a fresh value when none is.
struct OutputFile {
    Route route = Route::kNone;
    std::string path;
    std::string directory; // ends with '/': where the temporary file goes, beside the target
    std::string base;
    bool exists = false;
    int fd = -1; // the existing file, open for writing (and reading where allowed)
    bool readable = false;
    // The name may have been made by another user for a file of this user's (a hard link in a
    // shared directory): it is replaced, never written through.
    bool inPlaceUnsafe = false;
    int temporaryFd = -1; // the new contents while they go by a temporary file
    bool temporaryUnnamed = false;
    // What the temporary file gets of the old file: its permission bits, its owner where
    // allowed.
    mode_t temporaryMode = 0600;
    bool keepOwner = false;
    uid_t ownerUid = 0;
    gid_t ownerGid = 0;
    std::string pendingContents;
};

OutputFile file;
void (*rewriteHook)() = nullptr;

// Where a replace has put a file since the last tidy-up: the directory (ending with '/') and the
// file's name, whose leftover temporary files are removed at the program's end.
std::set<std::pair<std::string, std::string>> replacedSinceTidyUp;

// The temporary file's name while it has one, for the signal handler: the name is complete
// before the flag is set, and the flag is cleared before the name changes. Apart from the file
// above, as the handler may read it at any moment.
struct NameForSignals {
    char path[4096];
    volatile sig_atomic_t named;
};
NameForSignals nameForSignals = {{0}, 0};

// How long a rewrite in place waits for another program's lock on the file, and how often it
// asks again meanwhile.
const int kLockWaitMilliseconds = 5000;
const int kLockRetryMilliseconds = 10;

void setTemporaryName(const std::string& path) {
    nameForSignals.named = 0;
    std::snprintf(nameForSignals.path, sizeof nameForSignals.path, "%s", path.c_str());
    nameForSignals.named = 1;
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
    closeDescriptor(file.temporaryFd);
    if (nameForSignals.named) {
        nameForSignals.named = 0;
        ::unlink(nameForSignals.path);
    }
    file.temporaryUnnamed = false;
}

void reset() {
    dropTemporary();
    closeDescriptor(file.fd);
    file = OutputFile();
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

// A directory where other users may make names (sticky and writable by all, like /tmp): a name
// there may have been planted by someone else.
bool isSharedDirectory(const struct stat& directory) {
    return S_ISDIR(directory.st_mode) && (directory.st_mode & S_ISVTX) != 0 &&
           (directory.st_mode & S_IWOTH) != 0;
}

// Whether a symbolic link may be followed to write through it: the rule of the kernel's
// protected_symlinks, applied whether or not the kernel has it on. In a shared directory only a
// link of this user's or of the directory's owner is followed.
bool mayFollowLink(const struct stat& link, const struct stat& directory) {
    return !isSharedDirectory(directory) || link.st_uid == ::geteuid() ||
           link.st_uid == directory.st_uid;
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
    const int directory = ::open(file.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

// The names of a file's extended attributes: 0 or errno.
int attributeNames(int fd, std::set<std::string>& names) {
    names.clear();
    std::string list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            // A file system without extended attributes has none to keep.
            return errno == ENOTSUP ? 0 : errno;
        }
        list.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        names.insert(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return 0;
}

int attributeValue(int fd, const std::string& name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return errno;
        }
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
}

// Gives the temporary file the old file's extended attributes (user attributes, access control
// lists, security labels), and takes away those it got that the old file lacks (a default list
// of the directory): 0, or errno when one cannot be read or set.
int copyAttributes() {
    std::set<std::string> old, made;
    int error = attributeNames(file.fd, old);
    if (error == 0) {
        error = attributeNames(file.temporaryFd, made);
    }
    if (error != 0) {
        return error;
    }
    for (const std::string& name : made) {
        if (old.count(name) == 0) {
            // One the system keeps on every file (a security label) cannot go, and need not.
            ::fremovexattr(file.temporaryFd, name.c_str());
        }
    }
    std::string value;
    for (const std::string& name : old) {
        error = attributeValue(file.fd, name, value);
        if (error == ENODATA) {
            continue; // gone meanwhile
        }
        if (error == 0 &&
            ::fsetxattr(file.temporaryFd, name.c_str(), value.data(), value.size(), 0) != 0) {
            error = errno;
        }
        if (error != 0) {
            return error;
        }
    }
    return 0;
}

// What the temporary file takes of the old one: its owner where allowed, its extended attributes
// and its permission bits, in that order (a change of owner drops some attributes, a list of
// access sets the bits).
int applyPermissions(int fd) {
    if (file.keepOwner && ::fchown(fd, file.ownerUid, file.ownerGid) != 0) {
        // Only root may give a file away; an ordinary user's file keeps that user anyway.
    }
    if (file.exists) {
        const int error = copyAttributes();
        if (error != 0) {
            return error;
        }
    }
    return ::fchmod(fd, file.temporaryMode) == 0 ? 0 : errno;
}

int createNamed() {
    const EndingSignalsHeld held;
    const TemporaryFile made = createNamedTemporary(file.directory, file.base);
    if (made.error == 0) {
        file.temporaryFd = made.fd;
        file.temporaryUnnamed = false;
        setTemporaryName(made.path);
    }
    return made.error;
}

// Makes the temporary file and gives it what it takes of the old one. `copied` tells a failure
// to make it from one to give it the old file's attributes.
int createTemporary(bool& copied) {
    copied = true;
    const TemporaryFile made = createUnnamedTemporary(file.directory);
    int error = made.error;
    if (error == 0) {
        file.temporaryFd = made.fd;
        file.temporaryUnnamed = true;
    } else {
        // A file system without unnamed files, or a directory where none can be made: a named
        // file then says what is wrong, if anything (a deleted directory refuses O_TMPFILE with
        // EPERM but a name with ENOENT).
        error = createNamed();
    }
    if (error != 0) {
        return error;
    }
    error = applyPermissions(file.temporaryFd);
    copied = error == 0;
    return error;
}

// Whether a failed link says that the unnamed file cannot be linked at all (no /proc and no
// privilege: ENOENT although the directory is there), rather than a fault of the directory.
bool cannotLinkUnnamed(int error) {
    return error == ENOENT && ::access(file.directory.c_str(), F_OK) == 0;
}

// Where the unnamed file cannot be linked, the contents go to a named temporary file instead.
int redoAsNamed() {
    dropTemporary();
    int error = createNamed();
    if (error == 0) {
        error = applyPermissions(file.temporaryFd);
    }
    if (error == 0) {
        error = writeWholeAt(file.temporaryFd, file.pendingContents, 0);
    }
    if (error == 0 && ::fsync(file.temporaryFd) != 0) {
        error = errno;
    }
    return error;
}

// Gives the unnamed temporary file a name: the target's own when there is no old file (`placed`:
// nothing more to do), else a fresh temporary name to rename from.
int nameUnnamedTemporary(bool& placed) {
    placed = false;
    int error = EEXIST;
    if (!file.exists) {
        error = linkUnnamedTemporary(file.temporaryFd, file.path);
        placed = error == 0;
    }
    if (error == EEXIST) {
        const EndingSignalsHeld held;
        const TemporaryFile named =
            linkUnnamedUnderTemporaryName(file.temporaryFd, file.directory, file.base);
        error = named.error;
        if (error == 0) {
            setTemporaryName(named.path);
        }
    }
    return cannotLinkUnnamed(error) ? redoAsNamed() : error;
}

void sleepMilliseconds(int milliseconds) {
    const timespec pause = {0, milliseconds * 1000000L};
    ::nanosleep(&pause, nullptr);
}

// Locks the file against other runs that rewrite it at the same time (and readers that lock
// it), waiting a while for one that holds it: 0, or EWOULDBLOCK when the lock stays taken. On a
// file system without locks the file is rewritten unlocked.
int lockForRewrite() {
    for (int waited = 0;; waited += kLockRetryMilliseconds) {
        if (::flock(file.fd, LOCK_EX | LOCK_NB) == 0) {
            return 0;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return 0;
        }
        if (waited >= kLockWaitMilliseconds) {
            return EWOULDBLOCK;
        }
        sleepMilliseconds(kLockRetryMilliseconds);
    }
}

// Writes the new contents over the old from the start, cuts the file to their length and
// flushes it, holding the file's lock throughout (closing the file gives it up). A failure
// halfway puts the old contents back where they could be read.
int16_t rewriteInPlace() {
    if (file.inPlaceUnsafe) {
        return kErrorPathFileAccess;
    }
    int error = lockForRewrite();
    if (error != 0) {
        return hostWriteErrorToConsole(error);
    }
    std::string old;
    const bool haveOld = file.readable && readWhole(file.fd, old);
    error = writeWholeAt(file.fd, file.pendingContents, 0);
    if (error == 0 && rewriteHook != nullptr) {
        rewriteHook();
    }
    if (error == 0 && ::ftruncate(file.fd, static_cast<off_t>(file.pendingContents.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(file.fd) != 0) {
        error = errno;
    }
    if (error != 0 && haveOld && writeWholeAt(file.fd, old, 0) == 0 &&
        ::ftruncate(file.fd, static_cast<off_t>(old.size())) == 0) {
        ::fsync(file.fd);
    }
    return error == 0 ? 0 : hostWriteErrorToConsole(error);
}

// A step of the replace failed with `error`: the file is rewritten in place where only the
// replace is impossible, else the failure stands.
int16_t afterReplaceFailure(int error, bool directoryStep) {
    if (file.exists && replaceImpossible(error, directoryStep)) {
        dropTemporary();
        file.route = Route::kInPlace;
        return rewriteInPlace();
    }
    // A target that became a directory is refused as one found at the opening.
    return directoryStep && error == EISDIR ? static_cast<int16_t>(kErrorPathFileAccess)
                                            : hostWriteErrorToConsole(error);
}

int16_t commitByReplace() {
    if (::fsync(file.temporaryFd) != 0) {
        return afterReplaceFailure(errno, false);
    }
    bool placed = false;
    if (file.temporaryUnnamed) {
        const int error = nameUnnamedTemporary(placed);
        if (error != 0) {
            return afterReplaceFailure(error, true);
        }
    }
    if (!placed && ::rename(nameForSignals.path, file.path.c_str()) != 0) {
        return afterReplaceFailure(errno, true);
    }
    nameForSignals.named = 0;
    // The file stays open, and locked, until its name is the target's. Its data are on disk
    // already, so closing it cannot fail in a way that matters.
    closeDescriptor(file.temporaryFd);
    // Make the rename durable.
    syncDirectory();
    replacedSinceTidyUp.emplace(file.directory, file.base);
    return 0;
}

// Opens the existing file `opened` (as stat found it; `link`: what the name itself is) for
// writing: the check that it may be written, and the way to rewrite it in place should the
// rename turn out impossible. The name is followed only where it was a link that may be
// followed, and the file opened must be the one found.
int16_t openExisting(const struct stat& found, bool followLink) {
    const int noFollow = followLink ? 0 : O_NOFOLLOW;
    file.fd = ::open(file.path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | noFollow);
    file.readable = file.fd >= 0;
    if (file.fd < 0 && errno == EACCES) {
        file.fd = ::open(file.path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | noFollow);
    }
    if (file.fd < 0) {
        // ELOOP: the name became a link since it was looked at.
        return errno == ELOOP ? static_cast<int16_t>(kErrorPathFileAccess)
                              : hostOpenErrorToConsole(errno);
    }
    struct stat opened;
    if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != found.st_dev || opened.st_ino != found.st_ino) {
        return kErrorPathFileAccess;
    }
    return 0;
}

} // namespace

// Each step that writes to the file system keeps SIGXFSZ from ending the program while it runs:
// a file-size limit shows as a failed write ("Disk full").
int16_t hostFileOpen(const ByteString& name) {
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    reset();
    file.path.assign(reinterpret_cast<const char*>(name.bytes), name.length);
    const size_t slash = file.path.rfind('/');
    file.directory = slash == std::string::npos ? "./" : file.path.substr(0, slash + 1);
    file.base = slash == std::string::npos ? file.path : file.path.substr(slash + 1);

    struct stat link, existing, directory;
    const bool named = ::lstat(file.path.c_str(), &link) == 0;
    const bool isLink = named && S_ISLNK(link.st_mode);
    const bool directoryKnown = ::stat(file.directory.c_str(), &directory) == 0;
    if (::stat(file.path.c_str(), &existing) == 0) {
        // A directory of that name, or a file without any write permission (the host's form of
        // a read-only file, whoever runs the program), may not be opened for writing; nor may a
        // link be followed that another user planted in a shared directory.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 ||
            (isLink && (!directoryKnown || !mayFollowLink(link, directory)))) {
            return kErrorPathFileAccess;
        }
        const int16_t error = openExisting(existing, isLink);
        if (error != 0) {
            reset();
            return error;
        }
        file.exists = true;
        file.keepOwner = true;
        file.ownerUid = existing.st_uid;
        file.ownerGid = existing.st_gid;
        file.temporaryMode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return hostOpenErrorToConsole(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        file.temporaryMode = 0666 & ~mask;
    }

    // A file with several names keeps them all only when it is rewritten where it is; in a
    // shared directory, though, another user may have made this name for a file of this user's,
    // and the replace cuts it off instead. (A symbolic link of that name is itself replaced, its
    // target left alone.)
    if (file.exists && !isLink && existing.st_nlink > 1) {
        if (directoryKnown && isSharedDirectory(directory)) {
            file.inPlaceUnsafe = true;
        } else {
            file.route = Route::kInPlace;
            return 0;
        }
    }
    bool copied = true;
    const int error = createTemporary(copied);
    if (error == 0) {
        file.route = Route::kReplace;
        return 0;
    }
    // Where the temporary file cannot have the old file's attributes, the old file keeps them by
    // being rewritten in place.
    if (file.exists && (!copied || replaceImpossible(error, true)) && !file.inPlaceUnsafe) {
        dropTemporary();
        file.route = Route::kInPlace;
        return 0;
    }
    reset();
    return file.exists && !copied ? static_cast<int16_t>(kErrorPathFileAccess)
                                  : hostOpenErrorToConsole(error);
}

int16_t hostFileWrite(const uint8_t* bytes, uint16_t length) {
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    if (file.route == Route::kNone) {
        return kErrorPathFileAccess;
    }
    if (file.route == Route::kReplace) {
        size_t written = 0;
        while (written < length) {
            const ssize_t n = ::write(file.temporaryFd, bytes + written, length - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                const int error = errno;
                if (file.exists && replaceImpossible(error, false)) {
                    // No room for a second file: the old one takes the new contents at the end.
                    dropTemporary();
                    file.route = Route::kInPlace;
                    break;
                }
                reset();
                return hostWriteErrorToConsole(error);
            }
            written += static_cast<size_t>(n);
        }
    }
    file.pendingContents.append(reinterpret_cast<const char*>(bytes), length);
    return 0;
}

int16_t hostFileCommit(std::string& contents) {
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    int16_t error = kErrorPathFileAccess;
    if (file.route == Route::kReplace) {
        error = commitByReplace();
    } else if (file.route == Route::kInPlace) {
        error = rewriteInPlace();
    }
    if (error == 0) {
        contents.swap(file.pendingContents);
    }
    reset();
    return error;
}

void hostFileAbandon() {
    reset();
}

void hostFileTidyUp() {
    for (const auto& [directory, base] : replacedSinceTidyUp) {
        removeAbandonedTemporaries(directory, base);
    }
    replacedSinceTidyUp.clear();
}

void hostFileSetRewriteHook(void (*hook)()) {
    rewriteHook = hook;
}

void hostFileAbandonFromSignal() {
    if (nameForSignals.named) {
        ::unlink(nameForSignals.path);
    }
}

} // namespace screentools
