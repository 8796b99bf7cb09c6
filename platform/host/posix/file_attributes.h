// A file's extended attributes carried over to the file that replaces it.
#pragma once

namespace screentools {

// Gives `toFd` the extended attributes of `fromFd` (user attributes, access control lists,
// security labels), and takes away those it has that `fromFd` lacks (a default list of the
// directory): 0, or errno when one cannot be read or set. A file system without extended
// attributes has none to carry.
int copyExtendedAttributes(int fromFd, int toFd);

} // namespace screentools
