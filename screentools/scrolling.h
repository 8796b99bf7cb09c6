// Scrolling a screen rectangle through the video BIOS.
#pragma once

#include <stdint.h>

#include "integer_arguments.h"
#include "screentools_api.h"

namespace screentools {

// Scrolls the rectangle (columns left-right, rows top-bottom, 1-based, inclusive) up by `lines`
// when it is positive, down by -lines when negative, and blanks the freed lines as spaces in
// black on background colour (colour MOD 8; a negative colour sets the attribute's top bit).
// An inverted rectangle or a count of 0 does nothing. One BIOS call; the text is moved by the
// BIOS. A count beyond 255 either way blanks the rectangle as the largest count the BIOS takes
// does. No argument is changed.
SCREENTOOLS_API void ScrollRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                                  const int16_t& bottom, const int16_t& lines,
                                  const int16_t& colour);

// The routine above for arguments of other integer types (integer_arguments.h).
template <typename L, typename R, typename T, typename B, typename N, typename C,
          IntegerArguments<L, R, T, B, N, C> = 0>
[[gnu::always_inline]] inline void ScrollRegion(const L& left, const R& right, const T& top,
                                                const B& bottom, const N& lines, const C& colour) {
    ScrollRegion(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
                 narrowArgument(bottom, 4), narrowArgument(lines, 5), narrowArgument(colour, 6));
}

} // namespace screentools
