// Text placed in an area, cut to it or padded to a field's width.
#include "print.h"

namespace screentools {

void printInArea(const Rect& area, Position at, int16_t width, const Attribute& colours,
                 const ByteString& text) {
    const int16_t row = static_cast<int16_t>(area.top + at.row - 1);
    const int16_t column = static_cast<int16_t>(area.left + at.column - 1);
    // Counts the start cell itself: in an area of columns 10-20, column 8 starts at 17 and leaves
    // 4.
    const int16_t room = static_cast<int16_t>(area.right - column + 1);
    if (at.row < 1 || at.column < 1 || row > area.bottom || room <= 0) {
        return;
    }
    const bool pad = width >= 0;
    // With 4 columns of room, a field of 6 is cut to 4; a negative width also gets 4, unpadded.
    const int16_t shown = pad && width < room ? width : room;
    ByteString line = {};
    for (uint8_t i = 0; i < text.length && line.length < shown; ++i) {
        const uint8_t byte = text.bytes[i];
        byteStringAppendByte(line, byte < ' ' ? static_cast<uint8_t>(' ') : byte);
    }
    while (pad && line.length < shown) {
        byteStringAppendByte(line, ' ');
    }
    // Reached even with an empty line, as for width 0, so colours and print position still change.
    printAt(Position{row, column}, colours, line);
}

} // namespace screentools
