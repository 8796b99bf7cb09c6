// Reading a typed entry as a 16-bit integer. Decimal numbers are handled exactly on their
// digits (no floating point): the value is 0.s x 10^p for the significant digits s, which is
// enough to find the integer part and round the rest half to even.
#include "number_conversion.h"

namespace screentools {

namespace {

// Exponents beyond this give the same result as any larger one: with at most 255 digits the
// value is then certainly an overflow (or certainly below one half).
const int32_t kExponentCap = 10000;
// Six integer digits are 100000 or more: an overflow whatever the rounding.
const int32_t kMostIntegerDigits = 5;
const uint8_t kNoDigit = 16;

bool isBlank(uint8_t c) {
    return c == ' ';
}

bool isSuffix(uint8_t c) {
    return c == '%' || c == '!' || c == '#' || c == '&';
}

bool isDecimalDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

uint8_t hexDigitValue(uint8_t c) {
    if (isDecimalDigit(c)) {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint8_t>(c - 'a' + 10);
    }
    return kNoDigit;
}

void skipBlanks(const ByteString& entry, uint16_t& i) {
    while (i < entry.length && isBlank(entry.bytes[i])) {
        ++i;
    }
}

NumberConversion result(NumberOutcome outcome, int16_t value = 0) {
    NumberConversion conversion;
    conversion.outcome = outcome;
    conversion.value = outcome == kNumberAccepted ? value : 0;
    return conversion;
}

// The number read, negated for a minus sign, fits when it lies in -32768..32767.
NumberConversion signedResult(int32_t reading, bool negative) {
    const int32_t value = negative ? -reading : reading;
    if (value < -32768 || value > 32767) {
        return result(kNumberOverflow);
    }
    return result(kNumberAccepted, static_cast<int16_t>(value));
}

// "&H" hex digits, "&O" or "&" octal digits; i stands just after the ampersand.
NumberConversion radixNumber(const ByteString& entry, uint16_t i, bool negative) {
    uint8_t bitsPerDigit = 3;
    if (i < entry.length && (entry.bytes[i] == 'H' || entry.bytes[i] == 'h')) {
        bitsPerDigit = 4;
        ++i;
    } else if (i < entry.length && (entry.bytes[i] == 'O' || entry.bytes[i] == 'o')) {
        ++i;
    }
    const uint8_t radix = static_cast<uint8_t>(1u << bitsPerDigit);
    uint32_t word = 0;
    bool tooBig = false;
    uint16_t digits = 0;
    while (i < entry.length) {
        const uint8_t digit = hexDigitValue(entry.bytes[i]);
        if (digit >= radix) {
            break;
        }
        // Once past 16 bits the value stays an overflow; stop growing it.
        if (!tooBig) {
            word = (word << bitsPerDigit) | digit;
            tooBig = word > 0xFFFFu;
        }
        ++digits;
        ++i;
    }
    if (digits == 0) {
        return result(kNumberUnreadable);
    }
    if (i < entry.length && isSuffix(entry.bytes[i])) {
        ++i;
    }
    skipBlanks(entry, i);
    if (i != entry.length) {
        return result(kNumberUnreadable);
    }
    if (tooBig) {
        return result(kNumberOverflow);
    }
    // The digits are a 16-bit word: 8000-FFFF stand for -32768..-1.
    const int32_t reading =
        word >= 0x8000u ? static_cast<int32_t>(word) - 0x10000 : static_cast<int32_t>(word);
    return signedResult(reading, negative);
}

// Decimal digits, point, exponent and suffix, with blanks anywhere between them; i stands at
// the first character after the sign.
NumberConversion decimalNumber(const ByteString& entry, uint16_t i, bool negative) {
    uint8_t digits[255];
    uint16_t count = 0;
    uint16_t pointAt = 0;
    bool point = false;
    while (i < entry.length) {
        const uint8_t c = entry.bytes[i];
        if (isDecimalDigit(c)) {
            digits[count++] = static_cast<uint8_t>(c - '0');
        } else if (c == '.' && !point) {
            point = true;
            pointAt = count;
        } else if (!isBlank(c)) {
            break;
        }
        ++i;
    }
    if (count == 0) {
        return result(kNumberUnreadable);
    }
    if (!point) {
        pointAt = count;
    }

    int32_t exponent = 0;
    if (i < entry.length && (entry.bytes[i] == 'E' || entry.bytes[i] == 'e' ||
                             entry.bytes[i] == 'D' || entry.bytes[i] == 'd')) {
        ++i;
        skipBlanks(entry, i);
        bool exponentNegative = false;
        if (i < entry.length && (entry.bytes[i] == '+' || entry.bytes[i] == '-')) {
            exponentNegative = entry.bytes[i] == '-';
            ++i;
        }
        uint16_t exponentDigits = 0;
        while (i < entry.length) {
            const uint8_t c = entry.bytes[i];
            if (isDecimalDigit(c)) {
                exponent = exponent * 10 + (c - '0');
                if (exponent > kExponentCap) {
                    exponent = kExponentCap;
                }
                ++exponentDigits;
            } else if (!isBlank(c)) {
                break;
            }
            ++i;
        }
        if (exponentDigits == 0) {
            return result(kNumberUnreadable);
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }

    bool mustBeWhole = false;
    if (i < entry.length && isSuffix(entry.bytes[i])) {
        mustBeWhole = entry.bytes[i] == '%';
        ++i;
    }
    skipBlanks(entry, i);
    if (i != entry.length) {
        return result(kNumberUnreadable);
    }

    // Significant digits s = digits[lead..last), value = 0.s x 10^integerDigits.
    uint16_t lead = 0;
    while (lead < count && digits[lead] == 0) {
        ++lead;
    }
    if (lead == count) {
        return result(kNumberAccepted, 0);
    }
    uint16_t last = count;
    while (digits[last - 1] == 0) {
        --last;
    }
    const int32_t integerDigits =
        static_cast<int32_t>(pointAt) - static_cast<int32_t>(lead) + exponent;
    const int32_t significant = static_cast<int32_t>(last - lead);
    const bool hasFraction = significant > integerDigits;
    if (mustBeWhole && hasFraction) {
        return result(kNumberTypeMismatch);
    }
    if (integerDigits > kMostIntegerDigits) {
        return result(kNumberOverflow);
    }

    int32_t magnitude = 0;
    for (int32_t k = 0; k < integerDigits; ++k) {
        const int32_t at = lead + k;
        magnitude = magnitude * 10 + (at < last ? digits[at] : 0);
    }
    // Below 0.1 (integerDigits < 0) the fraction never reaches one half.
    if (hasFraction && integerDigits >= 0) {
        const int32_t first = lead + integerDigits; // first fraction digit, nonzero tail trimmed
        const uint8_t digit = digits[first];
        const bool moreAfter = first + 1 < last;
        if (digit > 5 || (digit == 5 && (moreAfter || (magnitude & 1) != 0))) {
            ++magnitude;
        }
    }
    return signedResult(magnitude, negative);
}

} // namespace

NumberConversion convertNumber(const ByteString& entry) {
    uint16_t i = 0;
    skipBlanks(entry, i);
    if (i == entry.length) {
        return result(kNumberAccepted, 0);
    }
    bool negative = false;
    if (entry.bytes[i] == '+' || entry.bytes[i] == '-') {
        negative = entry.bytes[i] == '-';
        ++i;
        skipBlanks(entry, i);
    }
    if (i < entry.length && entry.bytes[i] == '&') {
        return radixNumber(entry, static_cast<uint16_t>(i + 1), negative);
    }
    return decimalNumber(entry, i, negative);
}

} // namespace screentools
