// Drawing on the text screen: outlined boxes, filled rectangles, windows with a drop shadow and
// recolouring. Rectangles are left column, right column, top row, bottom row, 1-based and
// inclusive; nothing here checks them, and the routines that print keep to rows 1-23 so that no
// line end scrolls the screen.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"
#include "screentools_api.h"

namespace screentools {

// Outline of the rectangle through the console. Style 1 single line, 2 double line, 3 spaces
// (erases an outline), 33-255 that character all round; 0 and below and 4-32 draw nothing.
SCREENTOOLS_API void DrawBox(const int16_t& left, const int16_t& right, const int16_t& top,
                             const int16_t& bottom, const int16_t& style);

// Fills the rectangle through the console with the first character of `fillText`, or with
// spaces when the text is empty or is the single character 219.
SCREENTOOLS_API void FillRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                                const int16_t& bottom, const ByteString& fillText);

// A window: a drop shadow when `shadow` is 1, the rectangle filled with spaces in the given
// colours, and an outline of `style` (as for DrawBox) when style is above 0.
SCREENTOOLS_API void OpenWindow(const int16_t& left, const int16_t& right, const int16_t& top,
                                const int16_t& bottom, const int16_t& shadow, const int16_t& style,
                                const int16_t& foreground, const int16_t& background);

// Gives every cell of the rectangle the attribute of these colours; characters stay as they are.
SCREENTOOLS_API void RecolourRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                                    const int16_t& bottom, const int16_t& foreground,
                                    const int16_t& background);

// Writes the attribute (foreground AND 0Fh) OR ((background AND 0Fh) x 16) straight into video
// RAM for the rectangle. Coordinates compare as unsigned 16-bit numbers and the cell index is
// linear (a column past the row's end lands on the next row); cells beyond the text page are
// left alone. The video mode and column count are read on the first call of a program run only; a
// mode other than 0-3 and 7 is the fatal error "Illegal function call".
SCREENTOOLS_API void setRegionAttributes(int16_t left, int16_t right, int16_t top, int16_t bottom,
                                         int16_t foreground, int16_t background);

// The routines above for arguments of other integer types (integer_arguments.h).
template <typename L, typename R, typename T, typename B, typename S,
          IntegerArguments<L, R, T, B, S> = 0>
[[gnu::always_inline]] inline void DrawBox(const L& left, const R& right, const T& top,
                                           const B& bottom, const S& style) {
    DrawBox(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
            narrowArgument(bottom, 4), narrowArgument(style, 5));
}

template <typename L, typename R, typename T, typename B, IntegerArguments<L, R, T, B> = 0>
[[gnu::always_inline]] inline void FillRegion(const L& left, const R& right, const T& top,
                                              const B& bottom, const ByteString& fillText) {
    FillRegion(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
               narrowArgument(bottom, 4), fillText);
}

template <typename L, typename R, typename T, typename B, typename H, typename S, typename F,
          typename G, IntegerArguments<L, R, T, B, H, S, F, G> = 0>
[[gnu::always_inline]] inline void OpenWindow(const L& left, const R& right, const T& top,
                                              const B& bottom, const H& shadow, const S& style,
                                              const F& foreground, const G& background) {
    OpenWindow(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
               narrowArgument(bottom, 4), narrowArgument(shadow, 5), narrowArgument(style, 6),
               narrowArgument(foreground, 7), narrowArgument(background, 8));
}

template <typename L, typename R, typename T, typename B, typename F, typename G,
          IntegerArguments<L, R, T, B, F, G> = 0>
[[gnu::always_inline]] inline void RecolourRegion(const L& left, const R& right, const T& top,
                                                  const B& bottom, const F& foreground,
                                                  const G& background) {
    RecolourRegion(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
                   narrowArgument(bottom, 4), narrowArgument(foreground, 5),
                   narrowArgument(background, 6));
}

template <typename L, typename R, typename T, typename B, typename F, typename G,
          IntegerArguments<L, R, T, B, F, G> = 0>
[[gnu::always_inline]] inline void setRegionAttributes(L left, R right, T top, B bottom,
                                                       F foreground, G background) {
    setRegionAttributes(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
                        narrowArgument(bottom, 4), narrowArgument(foreground, 5),
                        narrowArgument(background, 6));
}

} // namespace screentools
