// The helper files of the output file's replace, beside the target: DAXOxxxx.TMP holds the new
// contents, DAXOxxxx.BAK the old file while the new one takes its name (xxxx four hex digits).
// A reset during the replace can leave them behind, the target missing (dos_files.cpp gives
// the order of the steps).
#pragma once

#include <stdint.h>

namespace screentools {

// The length of a path's drive and directory part.
uint16_t dosDirectoryLength(const char* path);

// A helper's name in `target`'s directory: `serial` in hex and `extension` (".TMP", ".BAK").
// `out` takes the directory and 13 characters more.
void dosHelperName(char* out, const char* target, uint16_t serial, const char* extension);

// Cleans up after a replace that a reset cut short: a missing `target` is brought back from the
// newest helper file that holds complete lines (ending in CR LF), a new line before an old one of
// the same time; then every helper file in its directory is removed. Failures are passed over.
void dosRecoverLeftovers(const char* target);

} // namespace screentools
