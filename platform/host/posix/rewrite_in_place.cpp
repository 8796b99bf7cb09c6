#include "rewrite_in_place.h"

#include <cerrno>
#include <ctime>
#include <sys/file.h>
#include <unistd.h>

namespace screentools {

namespace {

// How long a rewrite in place waits for another program's lock on the file, and how often it
// asks again meanwhile.
const int kLockWaitMilliseconds = 5000;
const int kLockRetryMilliseconds = 10;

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

void sleepMilliseconds(int milliseconds) {
    const timespec pause = {0, milliseconds * 1000000L};
    ::nanosleep(&pause, nullptr);
}

// Locks the file against other runs that rewrite it at the same time (and readers that lock
// it), waiting a while for one that holds it: 0, or EWOULDBLOCK when the lock stays taken. On a
// file system without locks the file is rewritten unlocked.
int lockForRewrite(int fd) {
    for (int waited = 0;; waited += kLockRetryMilliseconds) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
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

} // namespace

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

int rewriteFileInPlace(int fd, bool readable, const std::string& contents, void (*hook)()) {
    int error = lockForRewrite(fd);
    if (error != 0) {
        return error;
    }
    std::string old;
    const bool haveOld = readable && readWhole(fd, old);
    error = writeWholeAt(fd, contents, 0);
    if (error == 0 && hook != nullptr) {
        hook();
    }
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(contents.size())) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0 && haveOld && writeWholeAt(fd, old, 0) == 0 &&
        ::ftruncate(fd, static_cast<off_t>(old.size())) == 0) {
        ::fsync(fd);
    }
    return error;
}

} // namespace screentools
