// The 80x25 text page as a VGA shows it: 720x400 pixels, 9x16 cells drawn from an 8x16 font
// with the ninth column of the line-graphics characters C0h-DFh continued, the 16 PC colours,
// blinking cells and the cursor in either phase of their blink (a picture shows the visible
// phase of both). In video mode 7 the cells take the
// monochrome adapter's attributes: normal, intense, underlined, reverse and invisible.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc_font.h"
#include "pc_palette.h"
#include "pc_screen.h"
#include "pcbios.h"

namespace screentools::picture {

const int kCellWidth = 9;
const int kCellHeight = 16;
using screentools::kPageBytes;
using screentools::kScreenColumns;
using screentools::kScreenRows;
const int kPictureWidth = kCellWidth * kScreenColumns; // 720
const int kPictureHeight = kCellHeight * kScreenRows;  // 400

// What the screen shows at one moment.
struct TextScreen {
    std::array<uint8_t, kPageBytes> page{}; // character, attribute per cell, row by row
    bool monochrome = false;                // video mode 7
    int cursorRow = 0;                      // 0-based, as the BIOS keeps it
    int cursorColumn = 0;
    uint16_t cursorShape = kCursorHidden; // start line high byte, end line low byte
};

// A picture as PC colour numbers 0-15, row by row.
struct Picture {
    int width = kPictureWidth;
    int height = kPictureHeight;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kPictureWidth * kPictureHeight);

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Pixel lines 0-15 of the cell that the cursor covers, or false when this shape shows none.
bool cursorLines(uint16_t shape, bool monochrome, int& first, int& last);

// The phase of the blink: a VGA shows blinking cells and the cursor on and off in turn.
struct BlinkPhase {
    bool cellsVisible = true;  // blinking cells show their character
    bool cursorVisible = true; // the cursor is drawn
};

// The whole screen, in the visible phase of the blink.
Picture renderTextScreen(const TextScreen& screen, const PcFont& font);

// Draws one cell (0-based row and column) into `picture` as it shows in this phase, so that a
// display can redraw only the cells that changed.
void drawCell(const TextScreen& screen, const PcFont& font, int row, int column,
              const BlinkPhase& phase, Picture& picture);

} // namespace screentools::picture
