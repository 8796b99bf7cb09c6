// The exit statuses of the system's programs, one name each: the console ends with the first
// two, the programs' mains and the front ends with the rest.
#pragma once

#include <stdint.h>

namespace screentools {

// The program ran to its end.
const int16_t kExitSuccess = 0;
// A run-time error (the fatal-error report, *Break*), output that could not be written, a stack
// limit too low to run.
const int16_t kExitFailure = 1;
// A bad command line, or a file the command line names that cannot be read or written.
const int16_t kExitUsage = 2;
// The program waits for a key that cannot come: standard input at its end, a terminal that
// cannot be set up, a key script run out.
const int16_t kExitNoKeys = 3;
// A failure of the host's own code, not the program's (as sysexits' EX_SOFTWARE).
const int16_t kExitInternal = 70;
// Ended by signal n: 128 + n, as a shell reports it.
const int16_t kExitSignalBase = 128;
// The terminal hung up (while SIGHUP was ignored): as if SIGHUP had ended it.
const int16_t kExitHangUp = kExitSignalBase + 1;

} // namespace screentools
