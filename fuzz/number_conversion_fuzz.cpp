// Feeds arbitrary entries (up to 255 bytes) to the number conversion. Besides never crashing, it
// checks properties that hold for every entry:
// - blanks around the entry change nothing;
// - an accepted value, written back in decimal, reads as itself;
// - a minus sign in front of a decimal entry negates the result (apart from -32768);
// - a plain decimal integer or a short decimal fraction agrees with a reference computed here
//   in 64-bit integers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "number_conversion.h"

using namespace screentools;

namespace {

ByteString entryOf(const std::string& text) {
    ByteString entry;
    entry.length = static_cast<uint8_t>(text.size() > 255 ? 255 : text.size());
    std::memcpy(entry.bytes, text.data(), entry.length);
    return entry;
}

NumberConversion convert(const std::string& text) {
    return convertNumber(entryOf(text));
}

bool same(const NumberConversion& a, const NumberConversion& b) {
    return a.outcome == b.outcome && a.value == b.value;
}

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s for entry \"%s\"\n", what, text.c_str());
    std::abort();
}

// Digits, an optional point and more digits, without blanks, sign or anything else: the
// rounded value by plain integer arithmetic when it has at most 18 digits in all.
bool referenceValue(const std::string& text, bool& overflow, int64_t& value) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.size() + fraction.size() == 0 || whole.size() + fraction.size() > 18) {
        return false;
    }
    for (char c : whole + fraction) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    int64_t integer = 0;
    for (char c : whole) {
        integer = integer * 10 + (c - '0');
    }
    int64_t part = 0;
    int64_t scale = 1;
    for (char c : fraction) {
        part = part * 10 + (c - '0');
        scale *= 10;
    }
    if (2 * part > scale || (2 * part == scale && (integer & 1) != 0)) {
        ++integer;
    }
    overflow = integer > 32767;
    value = integer;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 255) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const NumberConversion result = convert(text);
    if (result.outcome > kNumberUnreadable) {
        fail("unknown outcome", text);
    }
    if (result.outcome != kNumberAccepted && result.value != 0) {
        fail("value given with a failure", text);
    }

    if (size <= 253 && !same(convert(" " + text + " "), result)) {
        fail("blanks around the entry changed the result", text);
    }

    if (result.outcome == kNumberAccepted) {
        const std::string decimal = std::to_string(result.value);
        const NumberConversion again = convert(decimal);
        if (again.outcome != kNumberAccepted || again.value != result.value) {
            fail("an accepted value does not read back as itself", text);
        }
    }

    const size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && size < 255 &&
        ((text[first] >= '0' && text[first] <= '9') || text[first] == '.')) {
        const NumberConversion negated = convert("-" + text);
        bool consistent = false;
        if (result.outcome == kNumberAccepted) {
            consistent = negated.outcome == kNumberAccepted && negated.value == -result.value;
        } else if (result.outcome == kNumberOverflow) {
            consistent = negated.outcome == kNumberOverflow ||
                         (negated.outcome == kNumberAccepted && negated.value == -32768);
        } else {
            consistent = negated.outcome == result.outcome;
        }
        if (!consistent) {
            fail("a minus sign does not negate the result", text);
        }
    }

    bool overflow = false;
    int64_t expected = 0;
    if (referenceValue(text, overflow, expected)) {
        if (overflow ? result.outcome != kNumberOverflow
                     : (result.outcome != kNumberAccepted || result.value != expected)) {
            fail("disagrees with the reference", text);
        }
    }
    return 0;
}
