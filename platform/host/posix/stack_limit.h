// The stack a program on the host needs, and the check of the process's limit against it: a
// limit too low for it would crash the program at start-up (reading a terminfo description
// alone takes about 100 KiB), so it either goes up to what is needed or the program ends at once
// with a message.
#pragma once

#include <sys/resource.h>

namespace screentools {

// What a run in the terminal needs: about twice the most it has been measured to use (136 KiB).
const rlim_t kStackNeeded = 256 * 1024;

// Lets the stack grow to `needed` bytes: a lower soft limit is raised as far as the hard limit
// allows. False when the hard limit is too low; `limit` then holds it.
bool ensureStackLimit(rlim_t needed, rlim_t& limit);

} // namespace screentools
