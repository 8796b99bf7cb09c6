// The screen picture: cells, the ninth column, blinking, the cursor and the monochrome
// adapter's attributes, drawn with a font whose glyphs are easy to tell apart.
#include <gtest/gtest.h>

#include "screen_picture.h"

using namespace screentools;
using namespace screentools::picture;

namespace {

// Every glyph: a full line 2, the two edge pixels on line 8, nothing else.
const int kFullLine = 2;
const int kEdgeLine = 8;
const int kEmptyLine = 5;

PcFont testFont() {
    PcFont font;
    for (auto& glyph : font.glyphs) {
        glyph[kFullLine] = 0xFF;
        glyph[kEdgeLine] = 0x81;
    }
    return font;
}

TextScreen blankScreen(uint8_t attribute = 0x07) {
    TextScreen screen;
    for (int i = 0; i < 2000; ++i) {
        screen.page[static_cast<size_t>(i * 2)] = 'X';
        screen.page[static_cast<size_t>(i * 2 + 1)] = attribute;
    }
    return screen;
}

// Row and column 1-based, as the screen counts them.
void put(TextScreen& screen, int row, int column, uint8_t character, uint8_t attribute) {
    const size_t cell = static_cast<size_t>((row - 1) * 80 + column - 1) * 2;
    screen.page[cell] = character;
    screen.page[cell + 1] = attribute;
}

// Pixel x (0-8), line y (0-15) of the cell at row, column.
uint8_t cellPixel(const Picture& picture, int row, int column, int x, int y) {
    return picture.at((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
}

} // namespace

TEST(ScreenPicture, IsTheVgaTextModeSizeInPcColours) {
    TextScreen screen = blankScreen(0x1E);
    put(screen, 25, 80, 'X', 0x4A);
    const Picture picture = renderTextScreen(screen, testFont());
    EXPECT_EQ(picture.width, 720);
    EXPECT_EQ(picture.height, 400);
    EXPECT_EQ(cellPixel(picture, 1, 1, 0, kFullLine), 14);
    EXPECT_EQ(cellPixel(picture, 1, 1, 3, kEmptyLine), 1);
    EXPECT_EQ(cellPixel(picture, 25, 80, 7, kFullLine), 10);
    EXPECT_EQ(cellPixel(picture, 25, 80, 8, 15), 4);
    EXPECT_EQ(kVgaPalette[6].r, 170); // brown, not dark yellow
    EXPECT_EQ(kVgaPalette[6].g, 85);
    EXPECT_EQ(kVgaPalette[6].b, 0);
}

TEST(ScreenPicture, BlinkingCellsShowTheirVisiblePhase) {
    // Bit 7 blinks: the foreground is shown, the background keeps only bits 4-6.
    const struct {
        uint8_t attribute, foreground, background;
    } cases[] = {{0xF0, 0, 7}, {0x9E, 14, 1}, {0xCF, 15, 4}, {0x70, 0, 7}, {0x8F, 15, 0}};
    for (const auto& c : cases) {
        TextScreen screen = blankScreen();
        put(screen, 12, 36, 'P', c.attribute);
        const Picture picture = renderTextScreen(screen, testFont());
        EXPECT_EQ(cellPixel(picture, 12, 36, 4, kFullLine), c.foreground) << int(c.attribute);
        EXPECT_EQ(cellPixel(picture, 12, 36, 4, kEmptyLine), c.background) << int(c.attribute);
    }
}

TEST(ScreenPicture, HiddenPhaseOfTheBlinkShowsTheBackgroundAndNoCursor) {
    // A blinking cell (colour and monochrome, underlined too) loses its character and underline
    // in the hidden phase; a steady cell keeps them; the cursor goes with its own phase. Each
    // cell drawn alone equals the same cell of the whole picture in the visible phase.
    const struct {
        bool monochrome;
        uint8_t attribute, background;
        bool blinks;
    } cases[] = {{false, 0x9E, 1, true},
                 {false, 0x1E, 1, false},
                 {true, 0x81, 0, true},
                 {true, 0xF0, 7, true},
                 {true, 0x01, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.attribute));
        TextScreen screen = blankScreen();
        screen.monochrome = c.monochrome;
        put(screen, 12, 36, 'P', c.attribute);
        screen.cursorRow = 11;
        screen.cursorColumn = 35;
        screen.cursorShape = c.monochrome ? 0x0B0C : 0x0607; // lines 13-14 of the cell
        const Picture whole = renderTextScreen(screen, testFont());
        Picture visible, hidden, noCursor;
        drawCell(screen, testFont(), 11, 35, BlinkPhase{}, visible);
        drawCell(screen, testFont(), 11, 35, BlinkPhase{false, true}, hidden);
        drawCell(screen, testFont(), 11, 35, BlinkPhase{true, false}, noCursor);
        for (int line = 0; line < kCellHeight; ++line) {
            for (int x = 0; x < kCellWidth; ++x) {
                const uint8_t shown = cellPixel(whole, 12, 36, x, line);
                EXPECT_EQ(cellPixel(visible, 12, 36, x, line), shown);
                const bool cursorLine = line == 13 || line == 14;
                if (!cursorLine) {
                    EXPECT_EQ(cellPixel(hidden, 12, 36, x, line), c.blinks ? c.background : shown)
                        << "line " << line << " x " << x;
                    EXPECT_EQ(cellPixel(noCursor, 12, 36, x, line), shown);
                } else {
                    EXPECT_NE(cellPixel(hidden, 12, 36, x, line), c.background); // the cursor
                    const bool underlined = c.monochrome && (c.attribute & 0x07) == 0x01;
                    if (line == 13 || !underlined) {
                        EXPECT_EQ(cellPixel(noCursor, 12, 36, x, line), c.background);
                    }
                }
            }
        }
    }
}

TEST(ScreenPicture, LineGraphicsReachIntoTheNinthColumn) {
    const struct {
        uint8_t code;
        bool continued;
    } cases[] = {
        {0xC0, true},  {0xC4, true},  {0xCD, true},  {0xDB, true}, {0xDF, true},
        {0xBF, false}, {0xE0, false}, {0xB3, false}, {'A', false}, {0xB0, false},
    };
    for (const auto& c : cases) {
        TextScreen screen = blankScreen(0x1F);
        put(screen, 3, 5, c.code, 0x1F);
        const Picture picture = renderTextScreen(screen, testFont());
        EXPECT_EQ(cellPixel(picture, 3, 5, 7, kFullLine), 15) << int(c.code);
        EXPECT_EQ(cellPixel(picture, 3, 5, 8, kFullLine), c.continued ? 15 : 1) << int(c.code);
        EXPECT_EQ(cellPixel(picture, 3, 5, 8, kEdgeLine), c.continued ? 15 : 1) << int(c.code);
        EXPECT_EQ(cellPixel(picture, 3, 5, 8, kEmptyLine), 1) << int(c.code);
    }
}

TEST(ScreenPicture, CursorIsDrawnWhereAndAsTheBiosShowsIt) {
    // Shape, monochrome, and the lines of the 16 it covers (none: -1).
    const struct {
        uint16_t shape;
        bool monochrome;
        int first, last;
    } cases[] = {
        {0x0607, false, 13, 14}, // the usual underline
        {0x0B0C, true, 13, 14},  // the monochrome adapter's underline
        {0x0307, false, 6, 15},  // the line editor's insert shape
        {0x060C, true, 6, 13},   {0x0007, false, 0, 15},  {0x2000, false, -1, -1}, // hidden
        {0x2607, false, -1, -1}, {0x0706, false, -1, -1}, // start below end: no cursor on a VGA
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        TextScreen screen = blankScreen(0x1E);
        screen.monochrome = c.monochrome;
        screen.cursorRow = 13; // row 14, column 1: where the intro leaves it
        screen.cursorColumn = 0;
        screen.cursorShape = c.shape;
        const Picture picture = renderTextScreen(screen, testFont());
        const uint8_t foreground = c.monochrome ? 15 : 14; // 1Eh is intense on monochrome
        const uint8_t background = c.monochrome ? 0 : 1;
        for (int line = 0; line < kCellHeight; ++line) {
            if (line == kFullLine) {
                continue;
            }
            const bool covered = line >= c.first && line <= c.last;
            for (int x : {1, 8}) {
                EXPECT_EQ(cellPixel(picture, 14, 1, x, line), covered ? foreground : background)
                    << "line " << line << " x " << x;
            }
            EXPECT_EQ(cellPixel(picture, 14, 2, 1, line), background) << line;
            EXPECT_EQ(cellPixel(picture, 13, 1, 1, line), background) << line;
        }
    }
}

TEST(ScreenPicture, CursorOffTheScreenIsNotDrawn) {
    TextScreen screen = blankScreen(0x1E);
    screen.cursorShape = 0x0007;
    for (const auto& [row, column] : {std::pair{25, 0}, {0, 80}, {-1, 3}, {200, 200}}) {
        screen.cursorRow = row;
        screen.cursorColumn = column;
        const Picture drawn = renderTextScreen(screen, testFont());
        TextScreen hidden = screen;
        hidden.cursorShape = 0x2000;
        EXPECT_EQ(drawn.pixels, renderTextScreen(hidden, testFont()).pixels)
            << row << "," << column;
    }
}

TEST(ScreenPicture, MonochromeAttributesAsTheMonochromeAdapterShowsThem) {
    const int kUnderline = 14;
    // Attribute; the glyph's colour, the background, and line 14 (underline) at an empty pixel.
    const struct {
        uint8_t attribute, glyph, background, underline;
    } cases[] = {
        {0x07, 7, 0, 0}, {0x0F, 15, 0, 0},  {0x87, 7, 0, 0}, // normal, intense, blinking
        {0x01, 7, 0, 7}, {0x09, 15, 0, 15}, {0x81, 7, 0, 7}, // underlined
        {0x70, 0, 7, 7}, {0xF0, 0, 7, 7},   {0x78, 0, 7, 7}, // reverse
        {0x00, 0, 0, 0}, {0x08, 0, 0, 0},   {0x80, 0, 0, 0}, // invisible
        {0x17, 7, 0, 0}, {0x1F, 15, 0, 0},  {0x47, 7, 0, 0}, // other backgrounds are black
    };
    for (const auto& c : cases) {
        TextScreen screen = blankScreen();
        screen.monochrome = true;
        put(screen, 2, 9, 'D', c.attribute);
        const Picture picture = renderTextScreen(screen, testFont());
        EXPECT_EQ(cellPixel(picture, 2, 9, 3, kFullLine), c.glyph) << int(c.attribute);
        EXPECT_EQ(cellPixel(picture, 2, 9, 3, kEmptyLine), c.background) << int(c.attribute);
        EXPECT_EQ(cellPixel(picture, 2, 9, 8, kUnderline), c.underline) << int(c.attribute);
        EXPECT_EQ(cellPixel(picture, 2, 9, 3, kUnderline), c.underline) << int(c.attribute);
    }
    // The same attributes on a colour adapter are colours.
    TextScreen colour = blankScreen();
    put(colour, 2, 9, 'D', 0x01);
    const Picture picture = renderTextScreen(colour, testFont());
    EXPECT_EQ(cellPixel(picture, 2, 9, 3, kFullLine), 1);
    EXPECT_EQ(cellPixel(picture, 2, 9, 3, 14), 0);
}
