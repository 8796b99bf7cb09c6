/*
 * Loops over write until the buffer is empty or an error ends it.
 */
#include "terminal_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace screentools {

bool writeFully(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Sleeps instead of spinning; poll's own result can be ignored because the next write
            // decides.
            pollfd ready = {fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        // A write returning 0 also fails; earlier bytes may already be out.
        return false;
    }
    return true;
}

} // namespace screentools
