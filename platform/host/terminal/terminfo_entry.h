// Compiled terminfo entries, checked before the terminfo library reads them. The library trusts
// the counts and offsets of an entry more than it should: a damaged one (in ~/.terminfo or
// $TERMINFO, say) can make it read outside the entry and crash. An entry that fails these
// checks is taken as unusable, like a terminal without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace screentools {

// Whether `bytes` are a compiled entry (either magic, 16- or 32-bit numbers) whose every count,
// offset and string lies within it: names ended by NUL, numbers and string offsets either
// absent, cancelled or valid, each string ended by NUL inside its table, and the extended
// section (names included) the same.
bool terminfoEntryIsSound(const uint8_t* bytes, size_t length);

// The file that the terminfo library reads for the plain terminal name `name`, found where it
// looks: $TERMINFO, ~/.terminfo and $TERMINFO_DIRS (where the environment counts: not in a
// set-user-ID program), then the system's directories; empty when there is none.
std::string terminfoEntryPath(const char* name);

// False when the entry for `name` exists but is not sound; true when it is sound or when there
// is none to check (the library then finds none either, or one of the system's own).
bool terminfoEntryUsable(const char* name);

} // namespace screentools
