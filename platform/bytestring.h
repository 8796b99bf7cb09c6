// A short string of code page 437 bytes (at most 255), held by value.
// Used by every layer that must also build freestanding, where no std::string exists.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "integer_arguments.h"

namespace screentools {

struct ByteString {
    uint8_t length;
    uint8_t bytes[255];
};

// The bytes of a NUL-terminated literal (cut at 255).
ByteString byteStringOf(const char* text);
// One byte repeated count times (count at most 255).
ByteString byteStringRepeat(uint8_t byte, uint8_t count);
// Appends as much of tail as fits in 255 bytes.
void byteStringAppend(ByteString& target, const ByteString& tail);
void byteStringAppendByte(ByteString& target, uint8_t byte);
// Same length and the same bytes.
bool byteStringEquals(const ByteString& a, const ByteString& b);
bool byteStringEqualsText(const ByteString& a, const char* text);

// byteStringRepeat and byteStringAppendByte for bytes and counts of other integer types, a byte
// also as a plain char (its code page 437 byte); a value outside 0-255 is "Illegal function
// call" (integer_arguments.h).
template <typename B, typename N, CharacterArguments<B> = 0, IntegerArguments<N> = 0>
[[gnu::always_inline]] inline ByteString byteStringRepeat(B byte, N count) {
    return byteStringRepeat(characterArgument(byte, 1), byteArgument(count, 2));
}
template <typename B, CharacterArguments<B> = 0>
[[gnu::always_inline]] inline void byteStringAppendByte(ByteString& target, B byte) {
    byteStringAppendByte(target, characterArgument(byte, 2));
}

} // namespace screentools
