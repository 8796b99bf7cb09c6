// Numbers as text, without the C library.
#include "number_text.h"

namespace screentools {

void appendNumberText(ByteString& target, uint32_t bits, bool isSigned, uint8_t base, uint8_t width,
                      uint8_t padding) {
    const bool negative = isSigned && static_cast<int32_t>(bits) < 0;
    uint32_t magnitude = negative ? 0u - bits : bits;
    // At most 10 decimal or 8 hexadecimal digits for 32 bits, made from the last.
    uint8_t digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<uint8_t>("0123456789ABCDEF"[magnitude % base]);
        magnitude /= base;
    } while (magnitude != 0);
    const bool signFirst = padding == '0';
    if (negative && signFirst) {
        byteStringAppendByte(target, '-');
    }
    for (uint8_t used = static_cast<uint8_t>(count + negative); used < width; ++used) {
        byteStringAppendByte(target, padding);
    }
    if (negative && !signFirst) {
        byteStringAppendByte(target, '-');
    }
    while (count > 0) {
        byteStringAppendByte(target, digits[--count]);
    }
}

} // namespace screentools
