// Numbers as text, without the C library.
#include "number_text.h"

namespace screentools {

ByteString decimalText(uint32_t magnitude, bool negative, uint8_t width, uint8_t padding) {
    // At most ten digits for 32 bits, written from the last.
    uint8_t digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const uint8_t used = static_cast<uint8_t>(count + (negative ? 1 : 0));
    const uint8_t fill = width > used ? static_cast<uint8_t>(width - used) : 0;
    ByteString text = {};
    const bool signFirst = padding == '0';
    if (negative && signFirst) {
        byteStringAppendByte(text, '-');
    }
    for (uint8_t i = 0; i < fill; ++i) {
        byteStringAppendByte(text, padding);
    }
    if (negative && !signFirst) {
        byteStringAppendByte(text, '-');
    }
    while (count > 0) {
        byteStringAppendByte(text, digits[--count]);
    }
    return text;
}

ByteString hexadecimalText(uint32_t value, uint8_t digits) {
    const char* const kDigits = "0123456789ABCDEF";
    uint8_t count = 1;
    while (count < 8 && (value >> (4 * count)) != 0) {
        ++count;
    }
    ByteString text = {};
    for (uint8_t i = count; i < digits; ++i) {
        byteStringAppendByte(text, '0');
    }
    while (count > 0) {
        --count;
        byteStringAppendByte(text, static_cast<uint8_t>(kDigits[(value >> (4 * count)) & 0x0F]));
    }
    return text;
}

} // namespace screentools
