/*
 * Builds, extends and compares length-prefixed strings in place; bytes at or past the length are
 * left unset, so every loop here is bounded by the length.
 */
#include "bytestring.h"

namespace screentools {

ByteString byteStringOf(const char* text) {
    ByteString result;
    result.length = 0;
    // Stopping at 255 keeps the one-byte length from wrapping to 0.
    while (text[result.length] != '\0' && result.length < 255) {
        result.bytes[result.length] = static_cast<uint8_t>(text[result.length]);
        ++result.length;
    }
    return result;
}

ByteString byteStringRepeat(uint8_t byte, uint8_t count) {
    ByteString result;
    result.length = count;
    for (uint8_t i = 0; i < count; ++i) {
        result.bytes[i] = byte;
    }
    return result;
}

void byteStringAppend(ByteString& target, const ByteString& tail) {
    // Silently drops what does not fit: a 250-byte target takes only the first 5 bytes of a
    // 10-byte tail.
    for (uint8_t i = 0; i < tail.length && target.length < 255; ++i) {
        target.bytes[target.length++] = tail.bytes[i];
    }
}

void byteStringAppendByte(ByteString& target, uint8_t byte) {
    if (target.length < 255) {
        target.bytes[target.length++] = byte;
    }
}

bool byteStringEquals(const ByteString& a, const ByteString& b) {
    if (a.length != b.length) {
        return false;
    }
    for (uint8_t i = 0; i < a.length; ++i) {
        if (a.bytes[i] != b.bytes[i]) {
            return false;
        }
    }
    return true;
}

bool byteStringEqualsText(const ByteString& a, const char* text) {
    // The text is cut at 255 bytes before comparing, so a longer one can equal a full string.
    return byteStringEquals(a, byteStringOf(text));
}

} // namespace screentools
