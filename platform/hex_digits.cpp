/*
 * Writes a 16-bit value as four upper-case hexadecimal digits, with no NUL after them.
 */
#include "hex_digits.h"

namespace screentools {

void hexWord(char* out, uint16_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Fills from the right, lowest digit first: 1A2Fh stores F, 2, A, 1.
    for (int i = 3; i >= 0; --i) {
        out[i] = kDigits[value & 15];
        value = static_cast<uint16_t>(value >> 4);
    }
}

} // namespace screentools
