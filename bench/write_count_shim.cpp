// Preloaded into the measured program: counts its write and writev calls on the benchmark's
// terminal (the pseudo-terminal whose device number DAXO_BENCH_TTY_RDEV gives) and the bytes
// they carry, in the shared counter file DAXO_BENCH_WRITE_COUNTS that the harness reads. Writes
// that the C library makes internally (stdio) bypass this; the harness finds them by comparing
// with the kernel's count of write calls.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "write_counts.h"

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);
using WritevFunction = ssize_t (*)(int, const struct iovec*, int);

WriteCounts* counts() {
    static WriteCounts* mapped = [] {
        const char* path = std::getenv("DAXO_BENCH_WRITE_COUNTS");
        if (path == nullptr) {
            return static_cast<WriteCounts*>(nullptr);
        }
        int fd = open(path, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            return static_cast<WriteCounts*>(nullptr);
        }
        void* address =
            mmap(nullptr, sizeof(WriteCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return address == MAP_FAILED ? nullptr : static_cast<WriteCounts*>(address);
    }();
    return mapped;
}

dev_t benchTerminal() {
    static dev_t device = [] {
        const char* text = std::getenv("DAXO_BENCH_TTY_RDEV");
        return text == nullptr ? dev_t(0) : dev_t(std::strtoull(text, nullptr, 10));
    }();
    return device;
}

void count(int fd, ssize_t written) {
    WriteCounts* target = counts();
    if (target == nullptr || written < 0) {
        return;
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) || status.st_rdev != benchTerminal()) {
        std::atomic_ref<uint64_t>(target->other).fetch_add(1);
        return;
    }
    std::atomic_ref<uint64_t>(target->calls).fetch_add(1);
    std::atomic_ref<uint64_t>(target->bytes).fetch_add(uint64_t(written));
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t length) {
    static auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    ssize_t written = real(fd, buffer, length);
    count(fd, written);
    return written;
}

extern "C" ssize_t writev(int fd, const struct iovec* vector, int count_) {
    static auto real = reinterpret_cast<WritevFunction>(dlsym(RTLD_NEXT, "writev"));
    ssize_t written = real(fd, vector, count_);
    count(fd, written);
    return written;
}
