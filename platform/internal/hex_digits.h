// A 16-bit word as four upper-case hexadecimal digits, as the fatal-error report gives its
// address and the DOS build names its temporary files.
#pragma once

#include <stdint.h>

namespace screentools {

// Writes the four digits to out[0..3]; nothing more (no terminating NUL).
void hexWord(char* out, uint16_t value);

} // namespace screentools
