// Low-level terminal output that signal handlers may use too.
#pragma once

#include <cstddef>

namespace screentools {

// Writes all bytes, retrying after interruptions, short writes and a non-blocking descriptor
// that is full. Only async-signal-safe calls. Returns false when the descriptor refuses them.
bool writeFully(int fd, const char* bytes, size_t length);

} // namespace screentools
