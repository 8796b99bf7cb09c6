// Keyboard helpers: the BIOS shift state and the decoding of Alt+key presses.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"
#include "screentools_api.h"

namespace screentools {

// -1 when bit `bit` (0-7) of the BIOS shift state is 1, else 0: 0 right Shift, 1 left Shift,
// 2 Ctrl, 3 Alt held; 4 Scroll Lock, 5 Num Lock, 6 Caps Lock, 7 Insert on. A bit number outside
// 0-7 answers 0 without asking the BIOS. The argument is not changed.
SCREENTOOLS_API int16_t ShiftKeyDown(const int16_t& bit);

// The character on the key of an Alt combination ("1"-"0", "A"-"Z", "-", "="), decoded from the
// last byte of the key string (an extended key is a zero byte and the scan code); empty when the
// key string is empty or its last byte is no Alt+key code. The key string is not changed.
SCREENTOOLS_API ByteString AltKeyChar(const ByteString& key);

// ShiftKeyDown for a bit number of another integer type (integer_arguments.h).
template <typename N, IntegerArguments<N> = 0>
[[gnu::always_inline]] inline int16_t ShiftKeyDown(const N& bit) {
    return ShiftKeyDown(narrowArgument(bit, 1));
}

} // namespace screentools
