/*
 * Makes the extended attributes of one open file match those of another. Both name lists are read
 * before anything changes; then names found only on the target are removed, and the source's
 * values are written one by one. Errors come back as errno values, with 0 for success. A failure
 * while writing leaves the attributes already handled as they are, with no rollback.
 */
#include "file_attributes.h"

#include <cerrno>
#include <set>
#include <string>
#include <sys/xattr.h>

namespace screentools {

namespace {

// The names of a file's extended attributes: 0 or errno.
int attributeNames(int fd, std::set<std::string>& names) {
    names.clear();
    std::string list;
    for (;;) {
        // A call with size 0 only asks for the length. The list may grow before the second call,
        // which then fails with ERANGE, and the loop asks again.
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
    // The names arrive back to back, each ended by a zero byte: "user.a\0user.b\0" gives two.
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        names.insert(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return 0;
}

// Fetches one value by the same ask-then-read loop. Values may hold zero bytes, so the length
// comes from the call and not from a terminator.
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

} // namespace

int copyExtendedAttributes(int fromFd, int toFd) {
    std::set<std::string> old, made;
    int error = attributeNames(fromFd, old);
    if (error == 0) {
        error = attributeNames(toFd, made);
    }
    if (error != 0) {
        return error;
    }
    for (const std::string& name : made) {
        if (old.count(name) == 0) {
            // One the system keeps on every file (a security label) cannot go, and need not.
            ::fremovexattr(toFd, name.c_str());
        }
    }
    std::string value;
    for (const std::string& name : old) {
        error = attributeValue(fromFd, name, value);
        if (error == ENODATA) {
            continue; // gone meanwhile
        }
        // Flags of 0 let the call create the attribute or replace an existing one, so names
        // already on the target need no removal first.
        if (error == 0 && ::fsetxattr(toFd, name.c_str(), value.data(), value.size(), 0) != 0) {
            error = errno;
        }
        if (error != 0) {
            return error;
        }
    }
    return 0;
}

} // namespace screentools
