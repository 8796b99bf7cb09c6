// Windows as objects: where a frame may lie, and text kept inside.
#include "window.h"

#include "drawing_internal.h"
#include "print.h"
#include "textconsole.h"

namespace screentools {

namespace {

const uint16_t kStepWindowFrame = 0x0205;
// The drawing routines end every piece with a line end, which scrolls the screen below row 23.
const int16_t kLastWindowRow = kScreenRows - 2;

// The part of `text` from byte `skip` on that fits in `width` columns, control characters as
// blanks, padded with blanks to `width` when `pad` is set.
ByteString fitted(const ByteString& text, uint8_t skip, int16_t width, bool pad) {
    ByteString line = {};
    for (uint16_t i = skip; i < text.length && line.length < width; ++i) {
        const uint8_t byte = text.bytes[i];
        byteStringAppendByte(line, byte < ' ' ? static_cast<uint8_t>(' ') : byte);
    }
    while (pad && line.length < width) {
        byteStringAppendByte(line, ' ');
    }
    return line;
}

} // namespace

Rect Window::coveredArea(const Rect& frame, const WindowStyle& style) {
    const Rect covered = style.shadow ? frame.withShadow() : frame;
    const Rect allowed{1, kScreenColumns, 1, static_cast<int16_t>(kLastWindowRow + 1)};
    if (frame.empty() || frame.bottom > kLastWindowRow || !allowed.contains(covered)) {
        drawingFail(kStepWindowFrame);
    }
    return covered;
}

void Window::print(Position at, const Attribute& colours, const ByteString& text) const {
    const Rect area = inside();
    const int16_t row = static_cast<int16_t>(area.top + at.row - 1);
    const int16_t column = static_cast<int16_t>(area.left + at.column - 1);
    if (row < area.top || row > area.bottom || column > area.right || text.length == 0) {
        return;
    }
    // A text that starts left of the inside shows from the first byte that lands inside.
    const int16_t before = column < area.left ? static_cast<int16_t>(area.left - column) : 0;
    if (before >= text.length) {
        return;
    }
    const int16_t start = static_cast<int16_t>(column + before);
    const ByteString line = fitted(text, static_cast<uint8_t>(before),
                                   static_cast<int16_t>(area.right - start + 1), false);
    printAt(Position{row, start}, colours, line);
}

void Window::printField(Position at, int16_t width, const Attribute& colours,
                        const ByteString& text) const {
    const Rect area = inside();
    const int16_t column = static_cast<int16_t>(area.left + at.column - 1);
    const int16_t room = static_cast<int16_t>(area.right - column + 1);
    const int16_t shown = width < room ? width : room;
    if (shown <= 0 || column < area.left) {
        return;
    }
    print(at, colours, fitted(text, 0, shown, true));
}

void Window::clear() const {
    const Rect area = inside();
    if (area.empty()) {
        return;
    }
    setColour(style_.colours);
    FillRegion(area, ByteString{});
}

} // namespace screentools
