// When the output file may be replaced or written through: the errors that make a replace by
// rename impossible although the file may be written, and which symbolic links may be followed.
#pragma once

#include <sys/stat.h>

namespace screentools {

// Errors that say the replace by rename cannot be done here although the file itself may be
// written: no room for a second file, or, at a step in the directory (making, linking or renaming
// the temporary file), no permission there (the sticky bit may guard another user's file) or a
// file that is a mount point of its own (EBUSY at the rename).
bool replaceImpossible(int error, bool directoryStep);

// A directory where other users may make names (sticky and writable by all, like /tmp): a name
// there may have been planted by someone else.
bool isSharedDirectory(const struct stat& directory);

// Whether a symbolic link may be followed to write through it: the rule of the kernel's
// protected_symlinks, applied whether or not the kernel has it on. In a shared directory only a
// link of this user's or of the directory's owner is followed.
bool mayFollowLink(const struct stat& link, const struct stat& directory);

} // namespace screentools
