#include "temporary_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace screentools {

namespace {

// Names tried before a taken name counts as a failure; with 60 random bits a second try is
// already all but unheard of.
const int kNameAttempts = 100;
// A temporary name carries 60 random bits, 5 to each digit.
const char kNameDigits[] = "abcdefghijklmnopqrstuvwxyz234567";
const size_t kRandomDigits = 12;
// Room left in a file name (at most 255 bytes) for the temporary name's other parts.
const size_t kLongestBaseInTemporaryName = 200;

// What the tests have set: whether unnamed files may be made, where the random bits come from
// (nullptr: the kernel), what is called as a file gets its name (nullptr: nothing).
struct Seams {
    bool unnamedAllowed = true;
    uint64_t (*randomSource)() = nullptr;
    void (*namedHook)(const std::string& path) = nullptr;
};
Seams seams;

uint64_t kernelRandom() {
    uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) {
        return value;
    }
    // No random source yet (early boot): the clock, the pid and a counter still differ between
    // tries, and a name already taken is passed over anyway.
    static uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mixed = (static_cast<uint64_t>(now.tv_sec) << 32) ^
                     static_cast<uint64_t>(now.tv_nsec) ^
                     (static_cast<uint64_t>(::getpid()) << 20) ^ (++counter * 0x9E3779B97F4A7C15u);
    mixed ^= mixed >> 30;
    mixed *= 0xBF58476D1CE4E5B9u;
    mixed ^= mixed >> 27;
    mixed *= 0x94D049BB133111EBu;
    return mixed ^ (mixed >> 31);
}

uint64_t nextRandom() {
    return seams.randomSource != nullptr ? seams.randomSource() : kernelRandom();
}

std::string namePrefix(const std::string& base) {
    return "." + base.substr(0, kLongestBaseInTemporaryName) + ".";
}

// Held until the rename: a file with a temporary name that nobody holds is a leftover.
void holdTemporary(int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);
}

void temporaryNamed(const std::string& path) {
    if (seams.namedHook != nullptr) {
        seams.namedHook(path);
    }
}

// Whether the file `fd` just made at `path` is this run's to use. Until it is locked it looks
// like a leftover to another run clearing them, which may lock it and remove it in that instant:
// then the lock is refused, or the name is gone by the time it is granted. (Where the file system
// has no locks, nobody clears leftovers, and the file is kept unlocked.)
bool keepNewTemporary(int fd, const std::string& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return false;
    }
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::string hostTemporaryName(const std::string& base, uint64_t random) {
    std::string name = namePrefix(base);
    for (size_t i = 0; i < kRandomDigits; ++i) {
        name += kNameDigits[random & 31];
        random >>= 5;
    }
    return name + ".tmp";
}

bool isTemporaryNameOf(const std::string& base, const std::string& name) {
    const std::string prefix = namePrefix(base);
    const std::string suffix = ".tmp";
    if (name.size() != prefix.size() + kRandomDigits + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < prefix.size() + kRandomDigits; ++i) {
        if (name[i] == '\0' || std::strchr(kNameDigits, name[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

TemporaryFile createNamedTemporary(const std::string& directory, const std::string& base) {
    TemporaryFile made;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string path = directory + hostTemporaryName(base, nextRandom());
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporaryNamed(path);
            if (keepNewTemporary(fd, path)) {
                made.fd = fd;
                made.path = path;
                return made;
            }
            // Another run clears it away: a fresh name instead.
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) {
            made.error = errno;
            return made;
        }
    }
    made.error = EEXIST;
    return made;
}

TemporaryFile createUnnamedTemporary(const std::string& directory) {
    TemporaryFile made;
    if (!seams.unnamedAllowed) {
        made.error = EOPNOTSUPP;
        return made;
    }
    made.fd = ::open(directory.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    if (made.fd < 0) {
        made.error = errno;
        return made;
    }
    // Some file systems (tmpfs) make an unnamed file even in a removed directory (a current
    // directory deleted under the program), where it could never be linked: the directory is
    // missing, as a named file's creation finds it.
    struct stat directoryInfo {};
    if (::stat(directory.c_str(), &directoryInfo) == 0 && directoryInfo.st_nlink == 0) {
        ::close(made.fd);
        made.fd = -1;
        made.error = ENOENT;
        return made;
    }
    holdTemporary(made.fd);
    return made;
}

int linkUnnamedTemporary(int fd, const std::string& path) {
    char viaProc[64];
    std::snprintf(viaProc, sizeof viaProc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, viaProc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    // No /proc: the descriptor itself, which only a privileged process may link.
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    return errno;
}

TemporaryFile linkUnnamedUnderTemporaryName(int fd, const std::string& directory,
                                            const std::string& base) {
    TemporaryFile named;
    named.fd = fd;
    named.error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && named.error == EEXIST; ++attempt) {
        const std::string path = directory + hostTemporaryName(base, nextRandom());
        named.error = linkUnnamedTemporary(fd, path);
        if (named.error == 0) {
            named.path = path;
            temporaryNamed(path);
        }
    }
    return named;
}

void removeAbandonedTemporaries(const std::string& directory, const std::string& base) {
    DIR* entries = ::opendir(directory.c_str());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryNameOf(base, entry->d_name)) {
            continue;
        }
        const std::string path = directory + entry->d_name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd < 0) {
            continue;
        }
        // The lock is only to be had when the run that made the file has ended.
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(entries);
}

void hostFileAllowUnnamedTemporary(bool allowed) {
    seams.unnamedAllowed = allowed;
}

void hostFileSetRandomSource(uint64_t (*source)()) {
    seams.randomSource = source;
}

void hostFileSetTemporaryNamedHook(void (*hook)(const std::string& path)) {
    seams.namedHook = hook;
}

} // namespace screentools
