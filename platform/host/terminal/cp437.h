// Code page 437, the PC's character set: the Unicode character of each of the 256 codes (the
// control codes as the PC shows them on screen), and back.
#pragma once

#include <cstdint>
#include <string>

namespace screentools {

// UTF-8 bytes of the character the PC shows for this code.
const std::string& cp437ToUtf8(uint8_t code);
// The code that shows this character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t character);

} // namespace screentools
