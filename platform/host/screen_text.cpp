/*
 * Turns a text page into UTF-8 lines, one per row, dropping the attribute bytes.
 */
#include "screen_text.h"

#include "cp437.h"

namespace screentools {

std::string screenText(const std::array<uint8_t, kPageBytes>& page, bool exact) {
    std::string text;
    for (int row = 0; row < kScreenRows; ++row) {
        int last = kScreenColumns;
        if (!exact) {
            // Codes 0 and space both look blank, so either is trimmed; a blank row leaves just its
            // newline.
            while (last > 0 && (page[(row * kScreenColumns + last - 1) * 2] == ' ' ||
                                page[(row * kScreenColumns + last - 1) * 2] == 0)) {
                --last;
            }
        }
        for (int column = 0; column < last; ++column) {
            text += cp437ToUtf8(page[(row * kScreenColumns + column) * 2]);
        }
        text += '\n';
    }
    return text;
}

} // namespace screentools
