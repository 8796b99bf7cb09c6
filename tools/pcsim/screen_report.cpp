/*
 * Turns raw bytes of the emulated PC into printable text, the attributes of a page in one function
 * and program output in the other. Neither keeps any state.
 */
#include "screen_report.h"

#include "cp437.h"

namespace pcsim {

using namespace screentools;

std::string attributeText(const std::array<uint8_t, kPageBytes>& page) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            // A cell is a character byte followed by its attribute: row 1, column 2 gives (80 + 2)
            // * 2 + 1 = 165.
            const uint8_t attribute = page[(row * kScreenColumns + column) * 2 + 1];
            if (column > 0) {
                text += ' ';
            }
            text += kDigits[attribute >> 4];
            text += kDigits[attribute & 15];
        }
        text += '\n';
    }
    return text;
}

std::string outputText(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(bytes[i]);
        if (byte == '\r') {
            text += '\n';
            // The LF of a pair is skipped, so CR LF LF makes two line ends, not three.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else if (byte == '\n') {
            text += '\n';
        } else {
            text += cp437ToUtf8(byte);
        }
    }
    return text;
}

} // namespace pcsim
