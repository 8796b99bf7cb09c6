// Preloaded into the measured program: counts its write and writev calls on the benchmark's
// terminal (the pseudo-terminal whose device number DAXO_BENCH_TTY_RDEV gives) and the bytes
// they carry, in the shared counter file DAXO_BENCH_WRITE_COUNTS that the harness reads. Writes
// that the C library makes internally (stdio) bypass this; the harness finds them by comparing
// with the kernel's count of write calls.
//
// It needs nothing beyond the C library (no guarded statics, no C++ runtime), so that loading it
// costs the program as little start-up time as possible.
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

WriteCounts* counts = nullptr;
dev_t benchTerminal = 0;
WriteFunction realWrite = nullptr;
WritevFunction realWritev = nullptr;

void resolve() {
    if (realWrite == nullptr) {
        realWrite = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
        realWritev = reinterpret_cast<WritevFunction>(dlsym(RTLD_NEXT, "writev"));
    }
}

// Runs when the library is loaded, before the program's own code.
__attribute__((constructor)) void attach() {
    resolve();
    const char* path = std::getenv("DAXO_BENCH_WRITE_COUNTS");
    const char* device = std::getenv("DAXO_BENCH_TTY_RDEV");
    if (path == nullptr || device == nullptr) {
        return;
    }
    benchTerminal = dev_t(std::strtoull(device, nullptr, 10));
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    void* address = mmap(nullptr, sizeof(WriteCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (address != MAP_FAILED) {
        counts = static_cast<WriteCounts*>(address);
        // Marks the counter as present, so that a run without it is not taken for one
        // without writes.
        std::atomic_ref<uint64_t>(counts->loaded).store(1);
    }
}

void count(int fd, ssize_t written) {
    if (counts == nullptr || written < 0) {
        return;
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) || status.st_rdev != benchTerminal) {
        std::atomic_ref<uint64_t>(counts->other).fetch_add(1);
        return;
    }
    std::atomic_ref<uint64_t>(counts->calls).fetch_add(1);
    std::atomic_ref<uint64_t>(counts->bytes).fetch_add(uint64_t(written));
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t length) {
    resolve();
    ssize_t written = realWrite(fd, buffer, length);
    count(fd, written);
    return written;
}

extern "C" ssize_t writev(int fd, const struct iovec* vector, int vectorCount) {
    resolve();
    ssize_t written = realWritev(fd, vector, vectorCount);
    count(fd, written);
    return written;
}
