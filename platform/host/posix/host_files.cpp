#include "host_files.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "console_errors.h"
#include "ending_signals.h"
#include "file_attributes.h"
#include "path_policy.h"
#include "rewrite_in_place.h"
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

void setTemporaryName(const std::string& path) {
    nameForSignals.named = 0;
    std::snprintf(nameForSignals.path, sizeof nameForSignals.path, "%s", path.c_str());
    nameForSignals.named = 1;
}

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

void syncDirectory() {
    const int directory = ::open(file.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

// What the temporary file takes of the old one: its owner where allowed, its extended attributes
// and its permission bits, in that order (a change of owner drops some attributes, a list of
// access sets the bits).
int applyPermissions(int fd) {
    if (file.keepOwner && ::fchown(fd, file.ownerUid, file.ownerGid) != 0) {
        // Only root may give a file away; an ordinary user's file keeps that user anyway.
    }
    if (file.exists) {
        const int error = copyExtendedAttributes(file.fd, file.temporaryFd);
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

// Writes the new contents over the old where the file is (rewrite_in_place.h), where that is
// safe.
int16_t rewriteInPlace() {
    if (file.inPlaceUnsafe) {
        return kErrorPathFileAccess;
    }
    const int error = rewriteFileInPlace(file.fd, file.readable, file.pendingContents, rewriteHook);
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

int16_t hostFileOpen(const ByteString& name) {
    reset();
    // A file-size limit must show as a failed write ("Disk full"), not kill the program. A
    // handler of the program's own (the ending signals') already tells that case apart.
    struct sigaction fileSizeAction;
    if (sigaction(SIGXFSZ, nullptr, &fileSizeAction) == 0 &&
        (fileSizeAction.sa_flags & SA_SIGINFO) == 0 && fileSizeAction.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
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
