// Feeds arbitrary bytes to the check of compiled terminfo entries, which must never read outside
// them (the sanitizers see to that), and checks what it promises of an entry it passes: a
// header of either magic, names ended by NUL within the entry; and asks the entry it passes for
// every capability, which must stay inside it too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminfo_entry.h"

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
    const auto entry = TerminfoEntry::of(std::string(reinterpret_cast<const char*>(data), size));
    if (!entry) {
        abort();
    }
    size_t seen = 0;
    for (int index = -1; index <= 415; ++index) {
        seen += entry->flag(index) ? 1 : 0;
        seen += entry->number(index) >= 0 ? 1 : 0;
        if (const char* text = entry->text(index)) {
            seen += std::strlen(text);
        }
    }
    for (const char* name : {"Ss", "Se", "XT", ""}) {
        if (const char* text = entry->extendedText(name)) {
            seen += std::strlen(text);
        }
    }
    return seen == SIZE_MAX ? 1 : 0;
}
