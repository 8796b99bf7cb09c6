// The output file rewritten where it is, for where a replace by rename cannot be done: the new
// contents written over the old from the start, the file cut to their length and flushed, under
// the file's lock.
#pragma once

#include <string>
#include <sys/types.h>

namespace screentools {

// Rewrites the open file `fd` with `contents` (`hook`, unless null, is called between the write
// and the cut, for tests). The lock is waited for a while where another program holds it (then
// EWOULDBLOCK); a file system without locks is rewritten unlocked. A failure halfway puts the
// old contents back where they could be read (`readable`). 0, or errno.
int rewriteFileInPlace(int fd, bool readable, const std::string& contents, void (*hook)());

// Writes all of `bytes` at `offset`, as many writes as it takes: 0, or errno.
int writeWholeAt(int fd, const std::string& bytes, off_t offset);

} // namespace screentools
