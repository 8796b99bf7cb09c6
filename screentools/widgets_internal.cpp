// What the widgets share: their failures, the console's state kept around them, the centred
// frame and the title in the top edge.
#include "widgets_internal.h"

#include "print.h"

namespace screentools {

namespace {

// A shadowed window lies on rows 1-23 with its shadow reaching row 24, and on columns 1-80 with
// its shadow two columns to the right.
const int16_t kShadowedRows = kScreenRows - 1;

} // namespace

void widgetFail(uint16_t step) {
    fatalError(kErrorIllegalFunctionCall, kLocationToolkit, step);
}

KeptConsoleState::~KeptConsoleState() {
    const uint8_t text = attribute_ & 0x0F;
    setColour(static_cast<int16_t>(text + ((attribute_ & 0x80) != 0 ? 16 : 0)),
              static_cast<int16_t>((attribute_ >> 4) & 7));
    // Column 81 (past the end of a full row) cannot be located; the row's end is the nearest.
    locate(row_, column_ > kScreenColumns ? kScreenColumns : column_);
}

Rect centredFrame(Size size) {
    const int16_t left = static_cast<int16_t>((kScreenColumns - (size.columns + 2)) / 2 + 1);
    const int16_t top = static_cast<int16_t>((kShadowedRows - (size.rows + 1)) / 2 + 1);
    return Rect::at(Position{top, left}, size);
}

void printTitle(const Rect& frame, const ByteString& title, const Attribute& colours) {
    const int16_t room = static_cast<int16_t>(frame.width() - 4); // the corners and the blanks
    if (title.length == 0 || room <= 0) {
        return;
    }
    ByteString shown = byteStringOf(" ");
    for (uint8_t i = 0; i < title.length && shown.length <= room; ++i) {
        const uint8_t byte = title.bytes[i];
        byteStringAppendByte(shown, byte < ' ' ? static_cast<uint8_t>(' ') : byte);
    }
    byteStringAppendByte(shown, ' ');
    const int16_t column = static_cast<int16_t>(frame.left + (frame.width() - shown.length) / 2);
    printAt(Position{frame.top, column}, colours, shown);
}

} // namespace screentools
