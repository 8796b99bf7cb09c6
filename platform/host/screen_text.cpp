#include "screen_text.h"

#include "terminal/cp437.h"

namespace screentools {

std::string screenText(const std::array<uint8_t, 4000>& page, bool exact) {
    std::string text;
    for (int row = 0; row < 25; ++row) {
        int last = 80;
        if (!exact) {
            while (last > 0 && (page[(row * 80 + last - 1) * 2] == ' ' ||
                                page[(row * 80 + last - 1) * 2] == 0)) {
                --last;
            }
        }
        for (int column = 0; column < last; ++column) {
            text += cp437ToUtf8(page[(row * 80 + column) * 2]);
        }
        text += '\n';
    }
    return text;
}

} // namespace screentools
