// Compiled terminfo entries of the system, and ways to damage them, for the tests of what the
// program does with an entry it cannot trust.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

// Where the sections of a compiled entry start.
struct EntryLayout {
    int magic = 0, nameSize = 0, booleans = 0, numbers = 0, strings = 0, tableSize = 0;
    size_t numberWidth = 2;
    size_t namesAt = 12, numbersAt = 0, stringOffsetsAt = 0, tableAt = 0;
    bool extended = false;
    size_t extendedAt = 0, extendedNameOffsetsAt = 0, extendedTableAt = 0;
    size_t extendedStringNameOffsetsAt = 0; // the names of the extended strings
    int extendedTableSize = 0;
};

inline int shortAt(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

inline void setShortAt(std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline EntryLayout layoutOf(const std::string& bytes) {
    EntryLayout l;
    l.magic = shortAt(bytes, 0);
    l.nameSize = shortAt(bytes, 2);
    l.booleans = shortAt(bytes, 4);
    l.numbers = shortAt(bytes, 6);
    l.strings = shortAt(bytes, 8);
    l.tableSize = shortAt(bytes, 10);
    l.numberWidth = l.magic == 01036 ? 4 : 2;
    l.numbersAt = 12 + l.nameSize + l.booleans;
    l.numbersAt += l.numbersAt % 2;
    l.stringOffsetsAt = l.numbersAt + l.numbers * l.numberWidth;
    l.tableAt = l.stringOffsetsAt + 2 * l.strings;
    l.extendedAt = l.tableAt + l.tableSize;
    l.extendedAt += l.extendedAt % 2;
    l.extended = bytes.size() >= l.extendedAt + 10;
    if (l.extended) {
        const int booleans = shortAt(bytes, l.extendedAt);
        const int numbers = shortAt(bytes, l.extendedAt + 2);
        const int strings = shortAt(bytes, l.extendedAt + 4);
        l.extendedTableSize = shortAt(bytes, l.extendedAt + 8);
        size_t at = l.extendedAt + 10 + booleans;
        at += at % 2;
        at += numbers * l.numberWidth;
        l.extendedNameOffsetsAt = at + 2 * strings;
        l.extendedStringNameOffsetsAt = l.extendedNameOffsetsAt + 2 * (booleans + numbers);
        l.extendedTableAt = l.extendedNameOffsetsAt + 2 * (booleans + numbers + strings);
    }
    return l;
}

// The system's compiled entry for `name` ("" when it has none).
inline std::string systemEntry(const std::string& name) {
    for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::ifstream in(std::string(directory) + "/" + name[0] + "/" + name, std::ios::binary);
        if (in) {
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return {};
}

// Puts `bytes` as the entry `name` into the terminfo directory `directory`.
inline void placeEntry(const std::string& directory, const std::string& name,
                       const std::string& bytes) {
    ::mkdir(directory.c_str(), 0755);
    const std::string leaf = directory + "/" + name[0];
    ::mkdir(leaf.c_str(), 0755);
    std::ofstream(leaf + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}
