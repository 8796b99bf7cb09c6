/*
 * Keeps the last screen and blink phase, and redraws the cells that differ from them. Changed
 * cells are drawn into picture_ as palette indexes; the rectangle around them is then converted to
 * RGBA and returned, so that the caller knows which pixels to copy.
 */
#include "browser_display.h"

#include <algorithm>
#include <utility>

namespace screentools {

using namespace picture;

namespace {
const uint8_t kBlinkBit = 0x80;
const uint8_t kOpaque = 255;
} // namespace

BrowserDisplay::BrowserDisplay(PcFont font)
    : font_(std::move(font)), rgba_(static_cast<size_t>(kPictureWidth * kPictureHeight) * 4) {}

// A cell is two bytes, the character and then the attribute, hence the + 1. This reads shown_, so
// in update it sees the new screen.
bool BrowserDisplay::cellBlinks(int row, int column) const {
    return (shown_.page[static_cast<size_t>(row * kScreenColumns + column) * 2 + 1] & kBlinkBit) !=
           0;
}

bool BrowserDisplay::hasCursor(const TextScreen& screen, int row, int column) const {
    int first = 0, last = 0;
    return row == screen.cursorRow && column == screen.cursorColumn &&
           cursorLines(screen.cursorShape, screen.monochrome, first, last);
}

bool BrowserDisplay::anythingBlinks() const {
    int first = 0, last = 0;
    // A cursor outside the screen falls in no cell, so it must not keep the blink timer going.
    if (cursorLines(shown_.cursorShape, shown_.monochrome, first, last) && shown_.cursorRow >= 0 &&
        shown_.cursorRow < kScreenRows && shown_.cursorColumn >= 0 &&
        shown_.cursorColumn < kScreenColumns) {
        return true;
    }
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            if (cellBlinks(row, column)) {
                return true;
            }
        }
    }
    return false;
}

DirtyRect BrowserDisplay::update(const TextScreen& screen, const BlinkPhase& phase) {
    const bool everything = !drawn_ || screen.monochrome != shown_.monochrome;
    const bool cellsPhaseChanged = phase.cellsVisible != phase_.cellsVisible;
    const bool cursorPhaseChanged = phase.cursorVisible != phase_.cursorVisible;
    const bool cursorChanged = screen.cursorRow != shown_.cursorRow ||
                               screen.cursorColumn != shown_.cursorColumn ||
                               screen.cursorShape != shown_.cursorShape || cursorPhaseChanged;
    // The old screen is copied before shown_ is overwritten, since the loop compares against it.
    // setPhase passes shown_ itself as screen; then only the phase can differ.
    const TextScreen before = shown_;
    shown_ = screen;
    phase_ = phase;
    drawn_ = true;
    // The bounds start inside out, so the first changed cell sets all four; bottom still at -1
    // means that nothing changed.
    int top = kScreenRows, bottom = -1, left = kScreenColumns, right = -1;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const size_t cell = static_cast<size_t>(row * kScreenColumns + column) * 2;
            // The cursor's old cell is redrawn as well as its new one, or the old cursor would
            // stay on the picture.
            const bool changed = everything || screen.page[cell] != before.page[cell] ||
                                 screen.page[cell + 1] != before.page[cell + 1] ||
                                 (cellsPhaseChanged && cellBlinks(row, column)) ||
                                 (cursorChanged && (hasCursor(screen, row, column) ||
                                                    hasCursor(before, row, column)));
            if (!changed) {
                continue;
            }
            drawCell(shown_, font_, row, column, phase_, picture_);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    if (bottom < 0) {
        return {};
    }
    // From cells to pixels: with cells 9 wide and 16 high, columns 2 to 4 of row 1 give x 18, y
    // 16, width 27, height 16.
    DirtyRect rect{left * kCellWidth, top * kCellHeight, (right - left + 1) * kCellWidth,
                   (bottom - top + 1) * kCellHeight};
    // Unchanged cells inside the rectangle are converted again; picture_ still holds their pixels.
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const Rgb& colour = kVgaPalette[picture_.at(x, y)];
            uint8_t* out = &rgba_[static_cast<size_t>(y * kPictureWidth + x) * 4];
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = kOpaque;
        }
    }
    return rect;
}

} // namespace screentools
