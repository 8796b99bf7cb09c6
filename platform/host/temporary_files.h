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

// A file of a fresh temporary name in `directory` (which ends with '/'), open for writing: 0 with
// `fd` and `path` set, or errno. A name already taken is passed over.
int createNamedTemporary(const std::string& directory, const std::string& base, int& fd,
                         std::string& path);
// A file without a name in `directory` (O_TMPFILE): 0 with `fd` set, or errno.
int createUnnamedTemporary(const std::string& directory, int& fd);
// Gives the unnamed file `fd` the name `path`, which must not exist yet: 0 or errno.
int linkUnnamedTemporary(int fd, const std::string& path);
// Gives it a fresh temporary name in `directory` instead: 0 with `path` set, or errno.
int linkUnnamedUnderTemporaryName(int fd, const std::string& directory, const std::string& base,
                                  std::string& path);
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
