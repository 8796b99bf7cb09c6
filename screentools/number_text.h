// Numbers as text, on every target (the DOS build has no C library to format them): decimal
// with a width and padding, and hexadecimal, as byte strings to print or append.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"

namespace screentools {

// The digits of a magnitude, "-" first when negative, at least `width` bytes: padded on the
// left with `padding`, after the sign when the padding is '0' ("-007"), before it otherwise
// ("  -7"). A width beyond 255 is not possible: a byte string holds 255.
ByteString decimalText(uint32_t magnitude, bool negative, uint8_t width, uint8_t padding);
// Upper-case hexadecimal digits, at least `digits` of them (leading zeros), at least one.
ByteString hexadecimalText(uint32_t value, uint8_t digits);

namespace number_text {

// The value of an integer type as a magnitude that 32 bits hold; a value beyond them (only
// 64-bit types have one) is "Overflow" at argument 1.
template <typename T> [[gnu::always_inline]] inline uint32_t magnitudeOf(T value, bool& negative) {
    negative = false;
    if constexpr (static_cast<T>(-1) < static_cast<T>(0)) {
        if (value < 0) {
            negative = true;
            if constexpr (sizeof(T) > sizeof(uint32_t)) {
                if (value < -static_cast<T>(0xFFFFFFFF)) {
                    argumentOverflow(1);
                }
            }
            return 0u - static_cast<uint32_t>(value);
        }
    }
    if constexpr (sizeof(T) > sizeof(uint32_t)) {
        if (value > static_cast<T>(0xFFFFFFFF)) {
            argumentOverflow(1);
        }
    }
    return static_cast<uint32_t>(value);
}

} // namespace number_text

// `value` (any integer type) in decimal: decimal(42) is "42", decimal(7, 3) "  7",
// decimal(7, 3, '0') "007", decimal(-7, 3, '0') "-07". The width is 0-255 and the padding a
// character code (a plain char is its byte); anything else is "Illegal function call".
template <typename T, typename W = uint8_t, typename P = char, IntegerArguments<T, W> = 0,
          CharacterArguments<P> = 0>
[[gnu::always_inline]] inline ByteString decimal(T value, W width = 0, P padding = ' ') {
    bool negative = false;
    const uint32_t magnitude = number_text::magnitudeOf(value, negative);
    return decimalText(magnitude, negative, byteArgument(width, 2), characterArgument(padding, 3));
}

// `value` in hexadecimal, at least `digits` digits: hexadecimal(255) is "FF",
// hexadecimal(10, 4) "000A". A negative value is its two's complement in its own type's width
// (hexadecimal(int16_t{-1}) is "FFFF"); a 64-bit value must fit in 32 bits ("Overflow").
template <typename T, typename D = uint8_t, IntegerArguments<T, D> = 0>
[[gnu::always_inline]] inline ByteString hexadecimal(T value, D digits = 0) {
    uint32_t bits = 0;
    if constexpr (sizeof(T) > sizeof(uint32_t)) {
        bool negative = false;
        bits = number_text::magnitudeOf(value, negative);
        if (negative) {
            argumentOverflow(1);
        }
    } else if constexpr (sizeof(T) == sizeof(uint32_t)) {
        bits = static_cast<uint32_t>(value);
    } else {
        bits = static_cast<uint32_t>(value) & ((uint32_t{1} << (8 * sizeof(T))) - 1);
    }
    return hexadecimalText(bits, byteArgument(digits, 2));
}

} // namespace screentools
