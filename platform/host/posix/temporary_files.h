// Temporary files beside a target file, for replacing it whole by a rename. Each is locked from
// its making until it has replaced the target, so that a name left behind by a killed run can be
// told from one that a running program is about to rename.
#pragma once

#include <cstdint>
#include <string>

namespace screentools {

// The name a temporary file beside `base` gets from 64 random bits (60 of them used).
std::string hostTemporaryName(const std::string& base, uint64_t random);
// Whether `name` is one that hostTemporaryName gives for `base`.
bool isTemporaryNameOf(const std::string& base, const std::string& name);

// What making or naming a temporary file gave: 0 or errno, the open file, and its name (empty
// while it has none).
struct TemporaryFile {
    int error = 0;
    int fd = -1;
    std::string path;
};

// A file of a fresh temporary name in `directory` (which ends with '/'), open for writing. A name
// already taken is passed over.
TemporaryFile createNamedTemporary(const std::string& directory, const std::string& base);
// A file without a name in `directory` (O_TMPFILE).
TemporaryFile createUnnamedTemporary(const std::string& directory);
// Gives the unnamed file `fd` the name `path`, which must not exist yet: 0 or errno.
int linkUnnamedTemporary(int fd, const std::string& path);
// Gives it a fresh temporary name in `directory` instead.
TemporaryFile linkUnnamedUnderTemporaryName(int fd, const std::string& directory,
                                            const std::string& base);
// Removes the temporary files of `base` in `directory` that no running program holds: those that
// a run killed between naming one and its rename left behind.
void removeAbandonedTemporaries(const std::string& directory, const std::string& base);

// Test seams. Behave as on a file system that refuses unnamed temporary files; take the random
// bits for temporary names from `source` (nullptr: the kernel's random source again); and call
// `hook` each time a temporary file has just got its name, before anything else is done with it
// (nullptr: none), to act in that instant as another run or a signal might.
void hostFileAllowUnnamedTemporary(bool allowed);
void hostFileSetRandomSource(uint64_t (*source)());
void hostFileSetTemporaryNamedHook(void (*hook)(const std::string& path));

} // namespace screentools
