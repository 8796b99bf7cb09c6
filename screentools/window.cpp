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

} // namespace

Rect Window::coveredArea(const Rect& frame, const WindowStyle& style) {
    const int16_t right = static_cast<int16_t>(frame.right + (style.shadow ? 2 : 0));
    const int16_t bottom = static_cast<int16_t>(frame.bottom + (style.shadow ? 1 : 0));
    // As unsigned numbers, so that a side of 0 or below counts as beyond the screen: the left
    // side from 1 to the right one, the top from 1 to the bottom.
    if (static_cast<uint16_t>(frame.left - 1) >= static_cast<uint16_t>(frame.right) ||
        static_cast<uint16_t>(right) > kScreenColumns ||
        static_cast<uint16_t>(frame.top - 1) >= static_cast<uint16_t>(frame.bottom) ||
        static_cast<uint16_t>(frame.bottom) > kLastWindowRow) {
        drawingFail(kStepWindowFrame);
    }
    return Rect{frame.left, right, frame.top, bottom};
}

void Window::printTitle(const ByteString& title) const {
    const Rect bar{static_cast<int16_t>(frame_.left + 2), static_cast<int16_t>(frame_.right - 2),
                   frame_.top, frame_.top};
    printInArea(bar, Position{1, 1}, -1, style_.colours, title);
}

void Window::clear() const {
    if (inside_.empty()) {
        return;
    }
    setColour(style_.colours);
    FillRegion(inside_, ByteString{});
}

} // namespace screentools
