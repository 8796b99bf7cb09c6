// Compiled terminfo entries, found and read as the terminfo library finds and reads them (the
// toolkit loads no terminfo library). Every count and offset of an entry is checked before it is
// used: the library trusts them more than it should, and a damaged entry (in ~/.terminfo or
// $TERMINFO, say) makes it read outside the entry and crash. A file that fails the checks is
// passed over, as the library passes over a file it cannot read as an entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace screentools {

// Whether `bytes` are a compiled entry (either magic, 16- or 32-bit numbers) whose every count,
// offset and string lies within it: names ended by NUL, numbers and string offsets either
// absent, cancelled or valid, each string ended by NUL inside its table, and the extended
// section (names included) the same.
bool terminfoEntryIsSound(const uint8_t* bytes, size_t length);

// The file that the terminfo library reads for the plain terminal name `name`, found where it
// looks: $TERMINFO, ~/.terminfo and $TERMINFO_DIRS (where the environment counts: not in a
// set-user-ID program), then the system's directories; the first of them that holds a sound
// entry of the name, and empty when there is none.
std::string terminfoEntryPath(const char* name);

// The capabilities of a sound compiled entry, read as the library reads them: the standard
// ones by their number in terminfo's own order, the extended ones by name. Answers from the
// entry's bytes at each question, without a table of its own.
class TerminfoEntry {
  public:
    // The entry `bytes` hold, or nothing when they are not a sound one.
    static std::optional<TerminfoEntry> of(std::string bytes);
    // The entry the library would read for the plain terminal name `name` (the file that
    // terminfoEntryPath names); nothing when there is none.
    static std::optional<TerminfoEntry> load(const char* name);

    // Present (not absent, not cancelled).
    bool flag(int index) const;
    // The value, or -1 when absent or cancelled.
    int number(int index) const;
    // The string, or nullptr when absent or cancelled.
    const char* text(int index) const;
    const char* extendedText(const char* name) const;

    // Where one section's capabilities lie in the entry, as its check found them.
    struct Section {
        int booleans = 0, numbers = 0, strings = 0;
        size_t booleansAt = 0, numbersAt = 0, offsetsAt = 0, tableAt = 0;
        size_t namesAt = 0; // extended: the offsets of the names; their table after the strings'
        size_t nameTableAt = 0;
    };

  private:
    explicit TerminfoEntry(std::string bytes) : bytes_(std::move(bytes)) {}
    int shortAt(size_t at) const;
    const char* stringAt(const Section& section, int index) const;

    std::string bytes_;
    bool wide_ = false;
    Section standard_, extended_;
};

} // namespace screentools
