// Feeds arbitrary bytes to the check of compiled terminfo entries, which must never read outside
// them (the sanitizers see to that), and checks what it promises of an entry it passes: a
// header of either magic, names ended by NUL within the entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "terminal/terminfo_entry.h"

using namespace screentools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!terminfoEntryIsSound(data, size)) {
        return 0;
    }
    const int magic = data[0] | (data[1] << 8);
    const int nameSize = static_cast<int16_t>(data[2] | (data[3] << 8));
    if ((magic != 0432 && magic != 01036) || nameSize <= 0 ||
        static_cast<size_t>(12 + nameSize) > size ||
        std::memchr(data + 12, 0, static_cast<size_t>(nameSize)) == nullptr) {
        abort();
    }
    return 0;
}
