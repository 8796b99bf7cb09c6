// Numbers as text, on every target (the DOS build has no C library to format them): decimal
// with a width and padding, and hexadecimal, as byte strings to print or append.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"

namespace screentools {

// Appends `bits` in `base` (10 or 16; upper-case letters), read as a signed 32-bit number when
// `isSigned` is set ("-" first when negative), at least `width` bytes: padded on the left with
// `padding`, after the sign when the padding is '0' ("-007"), before it otherwise ("  -7"). As
// much as fits in 255 bytes.
void appendNumberText(ByteString& target, uint32_t bits, bool isSigned, uint8_t base, uint8_t width,
                      uint8_t padding);

// Appends `value` (any integer type) in decimal: appendDecimal(text, 7, 3, '0') appends "007".
// A 64-bit value must lie within -2147483648..4294967295 ("Overflow"). The width is 0-255 and the
// padding a character code (a plain char is its byte); anything else is "Illegal function call".
template <typename T, typename W = uint8_t, typename P = char, IntegerArguments<T, W> = 0,
          CharacterArguments<P> = 0>
[[gnu::always_inline]] inline void appendDecimal(ByteString& target, T value, W width = 0,
                                                 P padding = ' ') {
    const uint8_t checkedWidth = byteArgument(width, 2);
    const uint8_t checkedPadding = characterArgument(padding, 3);
    if constexpr (sizeof(T) <= sizeof(int32_t)) {
        // The sign is taken apart out of line: one call at each use.
        appendNumberText(target, static_cast<uint32_t>(value),
                         static_cast<T>(-1) < static_cast<T>(0), 10, checkedWidth, checkedPadding);
    } else {
        // A 64-bit value: what 32 bits hold, signed or not.
        bool negative = false;
        if constexpr (static_cast<T>(-1) < static_cast<T>(0)) {
            negative = value < 0;
            if (value < static_cast<T>(-2147483647 - 1)) {
                argumentOverflow(1);
            }
        }
        if (value > static_cast<T>(0xFFFFFFFF)) {
            argumentOverflow(1);
        }
        appendNumberText(target, static_cast<uint32_t>(value), negative, 10, checkedWidth,
                         checkedPadding);
    }
}

// Appends `value` in hexadecimal, at least `digits` digits (leading zeros). A negative value is
// its two's complement in its own type's width (int16_t{-1} is "FFFF"); a 64-bit value must fit
// in 32 bits ("Overflow").
template <typename T, typename D = uint8_t, IntegerArguments<T, D> = 0>
[[gnu::always_inline]] inline void appendHexadecimal(ByteString& target, T value, D digits = 0) {
    uint32_t bits = 0;
    if constexpr (sizeof(T) > sizeof(uint32_t)) {
        if constexpr (static_cast<T>(-1) < static_cast<T>(0)) {
            if (value < 0) {
                argumentOverflow(1);
            }
        }
        if (value > static_cast<T>(0xFFFFFFFF)) {
            argumentOverflow(1);
        }
        bits = static_cast<uint32_t>(value);
    } else if constexpr (sizeof(T) == sizeof(uint32_t)) {
        bits = static_cast<uint32_t>(value);
    } else {
        bits = static_cast<uint32_t>(value) & ((uint32_t{1} << (8 * sizeof(T))) - 1);
    }
    appendNumberText(target, bits, false, 16, byteArgument(digits, 2), '0');
}

// The same as byte strings of their own: decimal(42) is "42", decimal(7, 3) "  7",
// decimal(-7, 4, '0') "-007"; hexadecimal(255) "FF", hexadecimal(10, 4) "000A".
template <typename T, typename W = uint8_t, typename P = char, IntegerArguments<T, W> = 0,
          CharacterArguments<P> = 0>
[[gnu::always_inline]] inline ByteString decimal(T value, W width = 0, P padding = ' ') {
    ByteString text = {};
    appendDecimal(text, value, width, padding);
    return text;
}
template <typename T, typename D = uint8_t, IntegerArguments<T, D> = 0>
[[gnu::always_inline]] inline ByteString hexadecimal(T value, D digits = 0) {
    ByteString text = {};
    appendHexadecimal(text, value, digits);
    return text;
}

} // namespace screentools
