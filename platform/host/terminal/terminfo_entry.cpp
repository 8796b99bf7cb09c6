#include "terminfo_entry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace screentools {

namespace {

const int kLegacyMagic = 0432;    // 16-bit numbers
const int kExtendedMagic = 01036; // 32-bit numbers
// The largest compiled entry the library reads.
const size_t kLargestEntry = 32768;
// The standard capabilities; an entry with more is not one the library was made for.
const int kBooleanCount = 44;
const int kNumberCount = 39;
const int kStringCount = 414;
const int kAbsent = -1;
const int kCancelled = -2;
// Where the system keeps its entries, searched in this order after the user's places.
const char* const kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// Reads little-endian integers and byte runs from an entry, never past its end.
class EntryReader {
  public:
    EntryReader(const uint8_t* bytes, size_t length) : bytes_(bytes), length_(length) {}

    bool ok() const { return ok_; }
    size_t position() const { return at_; }
    size_t left() const { return ok_ ? length_ - at_ : 0; }
    const uint8_t* here() const { return bytes_ + at_; }

    int short16() {
        if (!need(2)) {
            return 0;
        }
        const int value = static_cast<int16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }
    int32_t long32() {
        if (!need(4)) {
            return 0;
        }
        const uint32_t value = bytes_[at_] | (bytes_[at_ + 1] << 8) | (bytes_[at_ + 2] << 16) |
                               (static_cast<uint32_t>(bytes_[at_ + 3]) << 24);
        at_ += 4;
        return static_cast<int32_t>(value);
    }
    void skip(size_t count) {
        if (need(count)) {
            at_ += count;
        }
    }
    // The pad byte that puts the next short on an even offset.
    void alignAfter(size_t sectionEnd) {
        if (sectionEnd % 2 != 0) {
            skip(1);
        }
    }
    void fail() { ok_ = false; }

  private:
    bool need(size_t count) {
        if (!ok_ || count > length_ - at_) {
            ok_ = false;
        }
        return ok_;
    }

    const uint8_t* bytes_;
    size_t length_;
    size_t at_ = 0;
    bool ok_ = true;
};

bool validCount(int count, int largest) {
    return count >= 0 && count <= largest;
}

// Numbers: absent, cancelled or not negative.
bool readNumbers(EntryReader& reader, int count, bool wide) {
    for (int i = 0; i < count; ++i) {
        const int32_t value = wide ? reader.long32() : reader.short16();
        if (value < 0 && value != kAbsent && value != kCancelled) {
            return false;
        }
    }
    return reader.ok();
}

std::vector<int> readOffsets(EntryReader& reader, int count) {
    std::vector<int> offsets;
    offsets.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        offsets.push_back(reader.short16());
    }
    return offsets;
}

// The length of the string at `offset` of a table of `size` bytes, or -1 when it does not end
// inside the table.
long stringLength(const uint8_t* table, size_t size, int offset) {
    if (offset < 0 || static_cast<size_t>(offset) >= size) {
        return -1;
    }
    const void* end = std::memchr(table + offset, 0, size - static_cast<size_t>(offset));
    return end == nullptr ? -1 : static_cast<const uint8_t*>(end) - (table + offset);
}

// Every offset absent, cancelled or the start of a string that ends inside the table; `used`
// receives the bytes the present strings take, their NULs counted.
bool stringsSound(const std::vector<int>& offsets, const uint8_t* table, size_t size,
                  size_t& used) {
    used = 0;
    for (const int offset : offsets) {
        if (offset == kAbsent || offset == kCancelled) {
            continue;
        }
        const long length = stringLength(table, size, offset);
        if (length < 0) {
            return false;
        }
        used += static_cast<size_t>(length) + 1;
    }
    return true;
}

// The extended section: its own booleans, numbers and strings, then the names of all of them,
// which the library finds in the string table just after the strings' own bytes. Where they
// lie goes to `section`.
bool extendedSound(EntryReader& reader, bool wide, TerminfoEntry::Section& section) {
    const int booleans = reader.short16();
    const int numbers = reader.short16();
    const int strings = reader.short16();
    const int items = reader.short16();
    const int tableSize = reader.short16();
    const int largest = static_cast<int>(kLargestEntry);
    if (!reader.ok() || !validCount(booleans, largest) || !validCount(numbers, largest) ||
        !validCount(strings, largest) || !validCount(items, largest) ||
        !validCount(tableSize, largest)) {
        return false;
    }
    section.booleans = booleans;
    section.numbers = numbers;
    section.strings = strings;
    section.booleansAt = reader.position();
    reader.skip(static_cast<size_t>(booleans));
    reader.alignAfter(reader.position() - section.booleansAt);
    section.numbersAt = reader.position();
    if (!readNumbers(reader, numbers, wide)) {
        return false;
    }
    section.offsetsAt = reader.position();
    const std::vector<int> stringOffsets = readOffsets(reader, strings);
    section.namesAt = reader.position();
    const std::vector<int> nameOffsets = readOffsets(reader, booleans + numbers + strings);
    section.tableAt = reader.position();
    const uint8_t* table = reader.here();
    reader.skip(static_cast<size_t>(tableSize));
    if (!reader.ok()) {
        return false;
    }
    const size_t size = static_cast<size_t>(tableSize);
    size_t stringBytes = 0, nameBytes = 0;
    if (!stringsSound(stringOffsets, table, size, stringBytes) || stringBytes > size) {
        return false;
    }
    // Every capability has a name; none is absent.
    for (const int offset : nameOffsets) {
        if (offset < 0) {
            return false;
        }
    }
    if (!stringsSound(nameOffsets, table + stringBytes, size - stringBytes, nameBytes)) {
        return false;
    }
    section.nameTableAt = section.tableAt + stringBytes;
    // The count of the table's items: the present strings and every name.
    int present = 0;
    for (const int offset : stringOffsets) {
        present += offset >= 0 ? 1 : 0;
    }
    return items == present + static_cast<int>(nameOffsets.size());
}

// The first bytes of a regular file, as many as the library reads of an entry: it reads no
// more, and takes an entry followed by anything as the entry. Nothing for anything else (a
// directory, a device, a FIFO, which is opened without waiting for a writer).
std::optional<std::string> readEntryFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info;
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.emplace();
        char block[4096];
        ssize_t n;
        while (bytes->size() < kLargestEntry &&
               (n = ::read(fd, block, std::min(sizeof block, kLargestEntry - bytes->size()))) > 0) {
            bytes->append(block, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}

// The entry's file in one directory of the database: under its first letter.
std::string entryIn(const std::string& directory, const char* name) {
    return directory.empty() ? std::string() : directory + "/" + name[0] + "/" + name;
}

// Whether the library heeds the environment: not in a program running with another user's or
// group's rights.
bool environmentCounts() {
    return ::getuid() == ::geteuid() && ::getgid() == ::getegid();
}

// Checks the entry as terminfoEntryIsSound says, and says where its parts lie.
bool readLayout(const uint8_t* bytes, size_t length, bool& wide, TerminfoEntry::Section& standard,
                TerminfoEntry::Section& extended) {
    if (length > kLargestEntry) {
        return false;
    }
    EntryReader reader(bytes, length);
    const int magic = reader.short16();
    const int nameSize = reader.short16();
    const int booleans = reader.short16();
    const int numbers = reader.short16();
    const int strings = reader.short16();
    const int tableSize = reader.short16();
    if (!reader.ok() || (magic != kLegacyMagic && magic != kExtendedMagic) || nameSize <= 0 ||
        !validCount(booleans, kBooleanCount) || !validCount(numbers, kNumberCount) ||
        !validCount(strings, kStringCount) || tableSize < 0) {
        return false;
    }
    wide = magic == kExtendedMagic;
    standard.booleans = booleans;
    standard.numbers = numbers;
    standard.strings = strings;
    const uint8_t* names = reader.here();
    reader.skip(static_cast<size_t>(nameSize));
    if (!reader.ok() || stringLength(names, static_cast<size_t>(nameSize), 0) < 0) {
        return false;
    }
    standard.booleansAt = reader.position();
    for (int i = 0; i < booleans; ++i) {
        const uint8_t value = reader.left() > 0 ? *reader.here() : 0;
        reader.skip(1);
        if (value > 1 && value != 0xFE) {
            return false;
        }
    }
    reader.alignAfter(static_cast<size_t>(nameSize + booleans));
    standard.numbersAt = reader.position();
    if (!readNumbers(reader, numbers, wide)) {
        return false;
    }
    standard.offsetsAt = reader.position();
    const std::vector<int> offsets = readOffsets(reader, strings);
    standard.tableAt = reader.position();
    const uint8_t* table = reader.here();
    reader.skip(static_cast<size_t>(tableSize));
    size_t used = 0;
    if (!reader.ok() || !stringsSound(offsets, table, static_cast<size_t>(tableSize), used)) {
        return false;
    }
    if (tableSize % 2 != 0 && reader.left() > 0) {
        reader.skip(1);
    }
    // The library reads an extended section only where its header fits.
    return reader.left() < 10 || extendedSound(reader, wide, extended);
}

} // namespace

bool terminfoEntryIsSound(const uint8_t* bytes, size_t length) {
    bool wide = false;
    TerminfoEntry::Section standard, extended;
    return readLayout(bytes, length, wide, standard, extended);
}

namespace {

// The directories the library searches, in its order: $TERMINFO, ~/.terminfo and
// $TERMINFO_DIRS where the environment counts, then the system's.
std::vector<std::string> searchedDirectories() {
    std::vector<std::string> directories;
    if (environmentCounts()) {
        if (const char* own = std::getenv("TERMINFO")) {
            directories.push_back(own);
        }
        if (const char* home = std::getenv("HOME")) {
            directories.push_back(std::string(home) + "/.terminfo");
        }
        if (const char* list = std::getenv("TERMINFO_DIRS")) {
            // An empty member stands for the system's directories.
            const std::string dirs = list;
            size_t from = 0;
            for (;;) {
                const size_t colon = dirs.find(':', from);
                const std::string member = dirs.substr(from, colon - from);
                if (member.empty()) {
                    directories.insert(directories.end(), std::begin(kSystemDirectories),
                                       std::end(kSystemDirectories));
                } else {
                    directories.push_back(member);
                }
                if (colon == std::string::npos) {
                    break;
                }
                from = colon + 1;
            }
        }
    }
    directories.insert(directories.end(), std::begin(kSystemDirectories),
                       std::end(kSystemDirectories));
    return directories;
}

// The first sound entry of the name along the search, and its file; a file that is no sound
// entry (damaged, empty, a directory or a device) is passed over, as the library passes it.
std::optional<TerminfoEntry> findEntry(const char* name, std::string& path) {
    if (name == nullptr || name[0] == '\0') {
        return std::nullopt;
    }
    for (const std::string& directory : searchedDirectories()) {
        path = entryIn(directory, name);
        if (path.empty()) {
            continue;
        }
        if (std::optional<std::string> bytes = readEntryFile(path)) {
            if (std::optional<TerminfoEntry> entry = TerminfoEntry::of(std::move(*bytes))) {
                return entry;
            }
        }
    }
    path.clear();
    return std::nullopt;
}

} // namespace

std::string terminfoEntryPath(const char* name) {
    std::string path;
    findEntry(name, path);
    return path;
}

std::optional<TerminfoEntry> TerminfoEntry::of(std::string bytes) {
    TerminfoEntry entry(std::move(bytes));
    if (!readLayout(reinterpret_cast<const uint8_t*>(entry.bytes_.data()), entry.bytes_.size(),
                    entry.wide_, entry.standard_, entry.extended_)) {
        return std::nullopt;
    }
    return entry;
}

std::optional<TerminfoEntry> TerminfoEntry::load(const char* name) {
    std::string path;
    return findEntry(name, path);
}

int TerminfoEntry::shortAt(size_t at) const {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.data());
    return static_cast<int16_t>(data[at] | (data[at + 1] << 8));
}

const char* TerminfoEntry::stringAt(const Section& section, int index) const {
    if (index < 0 || index >= section.strings) {
        return nullptr;
    }
    const int offset = shortAt(section.offsetsAt + static_cast<size_t>(index) * 2);
    return offset < 0 ? nullptr : bytes_.data() + section.tableAt + static_cast<size_t>(offset);
}

bool TerminfoEntry::flag(int index) const {
    return index >= 0 && index < standard_.booleans &&
           bytes_[standard_.booleansAt + static_cast<size_t>(index)] == 1;
}

int TerminfoEntry::number(int index) const {
    if (index < 0 || index >= standard_.numbers) {
        return kAbsent;
    }
    EntryReader reader(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    reader.skip(standard_.numbersAt + static_cast<size_t>(index) * (wide_ ? 4 : 2));
    const int32_t value = wide_ ? reader.long32() : reader.short16();
    return value < 0 ? kAbsent : static_cast<int>(value);
}

const char* TerminfoEntry::text(int index) const {
    return stringAt(standard_, index);
}

const char* TerminfoEntry::extendedText(const char* name) const {
    const Section& extended = extended_;
    for (int i = 0; i < extended.strings; ++i) {
        const size_t nameIndex = static_cast<size_t>(extended.booleans + extended.numbers + i);
        const int offset = shortAt(extended.namesAt + nameIndex * 2);
        if (std::strcmp(bytes_.data() + extended.nameTableAt + static_cast<size_t>(offset), name) ==
            0) {
            return stringAt(extended, i);
        }
    }
    return nullptr;
}

} // namespace screentools
