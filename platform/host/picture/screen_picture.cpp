#include "screen_picture.h"

#include <algorithm>

#include "screen_frame.h"

namespace screentools::picture {

namespace {

const uint8_t kLineGraphicsFirst = 0xC0;
const uint8_t kLineGraphicsLast = 0xDF;
const uint8_t kBlinkBit = 0x80;
// The lines the VGA BIOS gives the usual underline cursor in a 16-line cell, and the line of
// the monochrome underline: below the descenders.
const int kUnderlineCursorFirst = 13;
const int kUnderlineCursorLast = 14;
const int kUnderlineLine = 14;

struct CellLook {
    uint8_t foreground;
    uint8_t background;
    bool glyph;     // false: the cell shows only its background
    bool underline; // monochrome attribute 01h and its intense and blinking forms
};

// Bit 7 is blink (the VGA's default), so the background has only colours 0-7 and the visible
// phase of a blinking cell shows its foreground.
CellLook lookOf(uint8_t attribute, bool monochrome) {
    if (!monochrome) {
        return {static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>((attribute >> 4) & 7),
                true, false};
    }
    const uint8_t colours = attribute & 0x77;
    if (colours == 0x00) {
        return {0, 0, false, false};
    }
    if (colours == 0x70) {
        return {0, 7, true, false};
    }
    const uint8_t foreground = (attribute & 0x08) ? 15 : 7;
    return {foreground, 0, true, (attribute & 0x07) == 0x01};
}

} // namespace

bool cursorLines(uint16_t shape, bool monochrome, int& first, int& last) {
    const int start = (shape >> 8) & 0x1F;
    const int end = shape & 0x1F;
    if ((shape & kCursorHidden) != 0 || start > end) {
        return false;
    }
    if (screentools::cursorShapeIsUnderline(shape, monochrome)) {
        first = kUnderlineCursorFirst;
        last = kUnderlineCursorLast;
        return true;
    }
    // Other shapes keep their place in the cell of the adapter they were set for.
    const int nominal = monochrome ? 14 : 8;
    first = start * kCellHeight / nominal;
    last = std::min(kCellHeight - 1, (end + 1) * kCellHeight / nominal - 1);
    return first < kCellHeight;
}

void drawCell(const TextScreen& screen, const PcFont& font, int row, int column,
              const BlinkPhase& phase, Picture& picture) {
    int cursorFirst = 0, cursorLast = -1;
    const bool hasCursor =
        phase.cursorVisible && row == screen.cursorRow && column == screen.cursorColumn &&
        cursorLines(screen.cursorShape, screen.monochrome, cursorFirst, cursorLast);
    const size_t cell = static_cast<size_t>(row * kScreenColumns + column) * 2;
    const uint8_t code = screen.page[cell];
    const uint8_t attribute = screen.page[cell + 1];
    CellLook look = lookOf(attribute, screen.monochrome);
    if ((attribute & kBlinkBit) != 0 && !phase.cellsVisible) {
        look.glyph = false;
        look.underline = false;
    }
    const bool lineGraphics = code >= kLineGraphicsFirst && code <= kLineGraphicsLast;
    for (int line = 0; line < kCellHeight; ++line) {
        const uint8_t bits = look.glyph ? font.glyphs[code][static_cast<size_t>(line)] : 0;
        const bool solid = (look.underline && line == kUnderlineLine) ||
                           (hasCursor && line >= cursorFirst && line <= cursorLast);
        uint8_t* out = &picture.pixels[static_cast<size_t>(
            (row * kCellHeight + line) * picture.width + column * kCellWidth)];
        for (int x = 0; x < kGlyphWidth; ++x) {
            const bool on = solid || (bits & (0x80 >> x)) != 0;
            out[x] = on ? look.foreground : look.background;
        }
        // The ninth column repeats the eighth for line graphics, so that lines and blocks
        // join; every other character has a gap there.
        const bool ninth = solid || (lineGraphics && (bits & 0x01) != 0);
        out[kGlyphWidth] = ninth ? look.foreground : look.background;
    }
}

Picture renderTextScreen(const TextScreen& screen, const PcFont& font) {
    Picture picture;
    const BlinkPhase visible;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            drawCell(screen, font, row, column, visible, picture);
        }
    }
    return picture;
}

} // namespace screentools::picture
