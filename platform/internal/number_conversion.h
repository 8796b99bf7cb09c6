// Reading a typed entry as a 16-bit signed integer, the way the number prompt does.
#pragma once

#include <stdint.h>

#include "bytestring.h"

namespace screentools {

enum NumberOutcome : uint8_t {
    kNumberAccepted,     // value holds the result
    kNumberOverflow,     // a number, but outside -32768..32767 once rounded
    kNumberTypeMismatch, // "%" after a number that has a fraction
    kNumberUnreadable,   // no number, garbage around it, or more than one value
};

struct NumberConversion {
    NumberOutcome outcome;
    int16_t value; // 0 unless accepted
};

// The accepted forms (blanks are spaces):
// - Blanks before and after the number are ignored. An entry of blanks only, or empty, is 0.
// - Decimal: optional sign, digits with an optional point (".5" and "5." both count), optional
//   exponent E or D (either case) with optional sign and at least one digit, optional type
//   suffix "%", "!", "#" or "&". Blanks may stand between any two of these characters: "1 5" is
//   15, "- 3" is -3. The exact value is rounded to the nearest integer, halves to the even one.
//   "%" requires the exact value to be whole ("1.0%" and "1.5E1%" are fine, "1.5%" is a type
//   mismatch, reported before any overflow).
// - Hexadecimal "&H" and octal "&O" or "&", each with at least one digit and no blanks inside,
//   optionally preceded by a sign and followed by one type suffix directly. The digits are read
//   as a 16-bit word: &H8000-&HFFFF and &O100000-&O177777 are -32768..-1; more than FFFF or
//   177777 is an overflow. A sign negates that reading: -&H10 is -16, -&HFFFF is 1, and
//   -&H8000 is an overflow.
// - Anything else is unreadable: a lone sign or point, "&H" without digits, an exponent without
//   digits, letters, a number followed by anything but blanks, a comma.
NumberConversion convertNumber(const ByteString& entry);

} // namespace screentools
