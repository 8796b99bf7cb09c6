/*
 * Copies the emulated PC's text page and cursor state into one value.
 */
#include "screen_frame.h"

#include "emulated_pc.h"

namespace screentools {

bool cursorShapeIsUnderline(uint16_t shape, bool monochrome) {
    // The start line is in the high byte: colour shape 0x0607 gives 6, past 4, so underline.
    const int start = (shape >> 8) & 0x1F;
    const int cellLines = monochrome ? 14 : 8;
    return start >= cellLines / 2;
}

ScreenFrame screenFrameOf(const EmulatedPc& pc) {
    ScreenFrame frame;
    frame.page = pc.textPage();
    frame.cursorVisible = pc.cursorVisible();
    frame.cursorRow = pc.cursorRow();
    frame.cursorColumn = pc.cursorColumn();
    frame.cursorUnderline = cursorShapeIsUnderline(pc.cursorShape(), pc.monochrome());
    return frame;
}

} // namespace screentools
