// Code page 437, the PC's character set: the Unicode character of each of the 256 codes (the
// control codes as the PC shows them on screen), and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace screentools {

// The character the PC shows for this code.
char32_t cp437ToUnicode(uint8_t code);
// Its UTF-8 bytes.
const std::string& cp437ToUtf8(uint8_t code);
// The UTF-8 bytes of a character of the Basic Multilingual Plane (every code page 437 glyph)
// into `out`, which takes three; their count.
int encodeUtf8(char32_t character, char* out);
// The UTF-8 character at bytes[at] (at before end): `out`, and `at` moved past it; false for a
// malformed or cut one, `at` left as it was.
bool decodeUtf8(const uint8_t* bytes, size_t& at, size_t end, char32_t& out);
// The code that shows this character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t character);

} // namespace screentools
