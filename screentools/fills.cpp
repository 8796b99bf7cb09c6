// Filled rectangles, printed row by row through the console.
#include "drawing.h"
#include "drawing_internal.h"
#include "textconsole.h"

namespace screentools {

namespace {

const uint8_t kFullBlock = 219;

// Spaces for an empty fill text or the full block alone, else the text's first character.
uint8_t fillCharacterOf(const ByteString& fillText) {
    if (fillText.length == 0 || (fillText.length == 1 && fillText.bytes[0] == kFullBlock)) {
        return ' ';
    }
    return fillText.bytes[0];
}

} // namespace

void FillRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                const int16_t& bottom, const ByteString& fillText) {
    const int16_t width = static_cast<int16_t>(right - left + 1);
    const uint8_t character = fillCharacterOf(fillText);
    const int16_t lastRow = bottom;
    for (int32_t row = top; row <= lastRow; ++row) {
        locate(static_cast<int16_t>(row), left);
        if (width < 0) {
            drawingFail(kStepFillWidth);
        }
        printRepeatedLine(character, width);
    }
}

} // namespace screentools
