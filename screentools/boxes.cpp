// Outlined boxes, drawn piece by piece through the console.
#include "drawing.h"
#include "drawing_internal.h"
#include "textconsole.h"

namespace screentools {

namespace {

// Character codes of one outline; above 255 for a style that is no character.
struct BoxCharacters {
    int16_t topLeft;
    int16_t topRight;
    int16_t bottomLeft;
    int16_t bottomRight;
    int16_t vertical;
    int16_t horizontal;
};

// The outline of `style`, tested in this order; false for the styles that draw nothing.
bool boxCharactersFor(int16_t style, BoxCharacters& characters) {
    if (style == 1) {
        characters = {218, 191, 192, 217, 179, 196};
    } else if (style == 2) {
        characters = {201, 187, 200, 188, 186, 205};
    } else if (style == 3) {
        characters = {32, 32, 32, 32, 32, 32};
    } else if (style >= 33) {
        characters = {style, style, style, style, style, style};
    } else {
        return false;
    }
    return true;
}

// One corner or side character: cursor placed, then the character and a line end.
void drawPiece(int32_t row, int16_t column, int16_t character) {
    locate(static_cast<int16_t>(row), column);
    if (character > 255) {
        drawingFail(kStepBoxCharacter);
    }
    printText(byteStringRepeat(static_cast<uint8_t>(character), 1), true);
}

} // namespace

void DrawBox(const int16_t& left, const int16_t& right, const int16_t& top, const int16_t& bottom,
             const int16_t& style) {
    BoxCharacters box;
    if (!boxCharactersFor(style, box)) {
        return;
    }
    drawPiece(top, left, box.topLeft);
    drawPiece(top, right, box.topRight);
    drawPiece(bottom, left, box.bottomLeft);
    drawPiece(bottom, right, box.bottomRight);
    for (int32_t row = top + 1; row < bottom; ++row) {
        drawPiece(row, left, box.vertical);
        drawPiece(row, right, box.vertical);
    }
    // The top and bottom runs between the corners, built once.
    const int16_t runLength = static_cast<int16_t>(right - left - 1);
    if (runLength < 0) {
        drawingFail(kStepBoxRun);
    }
    const uint8_t horizontal = static_cast<uint8_t>(box.horizontal);
    const int16_t runColumn = static_cast<int16_t>(left + 1);
    locate(top, runColumn);
    printRepeatedLine(horizontal, runLength);
    locate(bottom, runColumn);
    printRepeatedLine(horizontal, runLength);
}

} // namespace screentools
