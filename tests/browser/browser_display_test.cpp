// The page's screen: every update leaves the canvas pixels equal to the picture pcsim draws of
// the same screen, and redraws only the cells that changed (characters, attributes, the cursor,
// the blink's phase).
#include <gtest/gtest.h>

#include "browser_display.h"
#include "support/striped_font.h"

using namespace screentools;
using namespace screentools::picture;

namespace {

TextScreen startScreen() {
    TextScreen screen;
    for (size_t i = 0; i < 2000; ++i) {
        screen.page[i * 2] = static_cast<uint8_t>(i % 256);
        screen.page[i * 2 + 1] = static_cast<uint8_t>((i * 7) % 128); // nothing blinks
    }
    screen.cursorRow = 13;
    screen.cursorColumn = 0;
    screen.cursorShape = 0x2000; // hidden
    return screen;
}

// Pixels of the display that differ from this picture.
int differences(const BrowserDisplay& display, const Picture& expected) {
    int count = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const Rgb& colour = kVgaPalette[expected.at(x, y)];
            const uint8_t* shown = display.rgba() + (y * kPictureWidth + x) * 4;
            count += shown[0] != colour.r || shown[1] != colour.g || shown[2] != colour.b ||
                     shown[3] != 255;
        }
    }
    return count;
}

// Pixels of the display that differ from the picture of `screen` in `phase`.
int differences(const BrowserDisplay& display, const TextScreen& screen, const BlinkPhase& phase) {
    Picture expected;
    const PcFont font = stripedFont();
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            drawCell(screen, font, row, column, phase, expected);
        }
    }
    return differences(display, expected);
}

void expectRect(const DirtyRect& rect, int column, int row, int columns, int rows) {
    EXPECT_EQ(rect.x, column * kCellWidth);
    EXPECT_EQ(rect.y, row * kCellHeight);
    EXPECT_EQ(rect.width, columns * kCellWidth);
    EXPECT_EQ(rect.height, rows * kCellHeight);
}

} // namespace

TEST(BrowserDisplay, FirstUpdateDrawsTheWholePictureAsPcsimDoes) {
    BrowserDisplay display(stripedFont());
    const TextScreen screen = startScreen();
    expectRect(display.update(screen, BlinkPhase{}), 0, 0, 80, 25);
    EXPECT_EQ(differences(display, renderTextScreen(screen, stripedFont())), 0);
    EXPECT_FALSE(display.anythingBlinks());
    EXPECT_TRUE(display.update(screen, BlinkPhase{}).empty());
}

TEST(BrowserDisplay, OnlyChangedCellsAreRedrawn) {
    BrowserDisplay display(stripedFont());
    TextScreen screen = startScreen();
    display.update(screen, BlinkPhase{});

    // One character, then one attribute far from it: the rectangle spans both.
    screen.page[(2 * 80 + 5) * 2] = 'Q';
    expectRect(display.update(screen, BlinkPhase{}), 5, 2, 1, 1);
    screen.page[(2 * 80 + 5) * 2 + 1] = 0x4E;
    screen.page[(4 * 80 + 9) * 2 + 1] = 0x1F;
    expectRect(display.update(screen, BlinkPhase{}), 5, 2, 5, 3);
    EXPECT_EQ(differences(display, screen, BlinkPhase{}), 0);

    // The cursor shown, then moved: its old and new cells.
    screen.cursorShape = 0x0607;
    expectRect(display.update(screen, BlinkPhase{}), 0, 13, 1, 1);
    EXPECT_TRUE(display.anythingBlinks());
    screen.cursorColumn = 3;
    expectRect(display.update(screen, BlinkPhase{}), 0, 13, 4, 1);
    EXPECT_EQ(differences(display, screen, BlinkPhase{}), 0);

    // The cursor's phase redraws its cell; the cells' phase the blinking cells alone.
    expectRect(display.setPhase(BlinkPhase{true, false}), 3, 13, 1, 1);
    EXPECT_EQ(differences(display, screen, BlinkPhase{true, false}), 0);
    screen.page[(20 * 80 + 70) * 2 + 1] = 0x9E;
    display.update(screen, BlinkPhase{true, false});
    expectRect(display.setPhase(BlinkPhase{false, false}), 70, 20, 1, 1);
    EXPECT_EQ(differences(display, screen, BlinkPhase{false, false}), 0);
    EXPECT_NE(differences(display, screen, BlinkPhase{}), 0);

    // Monochrome changes every cell's look.
    screen.monochrome = true;
    expectRect(display.update(screen, BlinkPhase{}), 0, 0, 80, 25);
    EXPECT_EQ(differences(display, screen, BlinkPhase{}), 0);
}
