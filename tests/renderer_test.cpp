#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/screen_renderer.h"

using namespace screentools;

namespace {

ScreenFrame blankFrame(uint8_t attribute = 0x07) {
    ScreenFrame frame;
    for (int i = 0; i < 2000; ++i) {
        frame.page[i * 2] = 0x20;
        frame.page[i * 2 + 1] = attribute;
    }
    return frame;
}

void put(ScreenFrame& frame, int row, int column, uint8_t character, uint8_t attribute) {
    const int cell = (row - 1) * 80 + (column - 1);
    frame.page[cell * 2] = character;
    frame.page[cell * 2 + 1] = attribute;
}

// A renderer that has already painted a blank screen once.
ScreenRenderer paintedRenderer(ColourDepth depth, ScreenFrame& frame) {
    ScreenRenderer renderer(depth);
    frame = blankFrame();
    renderer.update(frame);
    return renderer;
}

// Glyph text of the output with every escape sequence taken out.
std::string withoutEscapes(const std::string& bytes) {
    static const std::regex kEscape("\x1b\\[[0-9;?]*[ ]?[A-Za-z]");
    return std::regex_replace(bytes, kEscape, "");
}

const std::string kFullRepaintStart = "\x1b[?7l\x1b[m\x1b[H\x1b[2J";

TEST(ScreenRenderer, ChangedCellsAreSentWithTheirColoursAndTheShortestMoves) {
    struct Case {
        const char* name;
        ColourDepth depth;
        std::vector<std::tuple<int, int, uint8_t, uint8_t>> cells; // row, column, char, attr
        std::string expected;
    };
    const Case cases[] = {
        {"one cell, yellow on blue",
         ColourDepth::kAnsi16,
         {{1, 1, 'A', 0x1E}},
         "\x1b[H\x1b[93;44mA"},
        {"a short gap is rewritten rather than skipped",
         ColourDepth::kAnsi16,
         {{1, 1, 'A', 0x07}, {1, 4, 'B', 0x07}},
         "\x1b[HA  B"},
        {"a long gap is skipped with a relative move",
         ColourDepth::kAnsi16,
         {{3, 1, 'A', 0x07}, {3, 40, 'B', 0x07}},
         "\x1b[3HA\x1b[38CB"},
        {"next row from column 1 with CR LF",
         ColourDepth::kAnsi16,
         {{3, 80, 'A', 0x07}, {4, 1, 'B', 0x07}},
         "\x1b[22AA\r\nB"},
        {"blinking light red", ColourDepth::kAnsi16, {{2, 1, 'X', 0x8C}}, "\x1b[2H\x1b[91;5mX"},
        {"blink off again, background kept",
         ColourDepth::kAnsi16,
         {{2, 1, 'X', 0x8C}, {2, 2, 'Y', 0x0C}},
         "\x1b[2H\x1b[91;5mX\x1b[25mY"},
        {"a blank keeps the foreground, changes only the background",
         ColourDepth::kAnsi16,
         {{5, 1, 'Z', 0x0A}, {5, 2, ' ', 0x40}},
         "\x1b[5H\x1b[92mZ\x1b[41m "},
        {"exact palette in 24-bit colour",
         ColourDepth::kTrueColour,
         {{1, 1, 'A', 0x4E}},
         "\x1b[H\x1b[38;2;255;255;85;48;2;170;0;0mA"},
        {"brown is 170,85,0",
         ColourDepth::kTrueColour,
         {{1, 1, 'b', 0x06}},
         "\x1b[H\x1b[38;2;170;85;0mb"},
        {"code page 437 glyphs as UTF-8",
         ColourDepth::kAnsi16,
         {{1, 1, 0x01, 0x07}, {1, 2, 0xC9, 0x07}, {1, 3, 0xFE, 0x07}},
         "\x1b[H\xE2\x98\xBA\xE2\x95\x94\xE2\x96\xA0"},
        {"monochrome attributes",
         ColourDepth::kMonochrome,
         {{1, 1, 'U', 0x01},
          {1, 2, 'R', 0x70},
          {1, 3, 'B', 0x0F},
          {1, 4, 'K', 0x87},
          {1, 5, 'I', 0x00},
          {1, 6, 'V', 0x09}},
         "\x1b[4mU\x1b[0;7mR\x1b[0;1mB\x1b[0;5mK \x1b[0;1;4mV"},
        {"invisible attributes cost nothing on a blank screen",
         ColourDepth::kMonochrome,
         {{1, 1, 'a', 0x00}, {1, 2, 'b', 0x08}, {1, 3, 'c', 0x80}, {1, 4, 'd', 0x88}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFrame frame;
        ScreenRenderer renderer = paintedRenderer(c.depth, frame);
        for (const auto& [row, column, character, attribute] : c.cells) {
            put(frame, row, column, character, attribute);
        }
        EXPECT_EQ(renderer.update(frame), c.expected);
        EXPECT_EQ(renderer.update(frame), "") << "an unchanged screen costs nothing";
    }
}

TEST(ScreenRenderer, FullRepaintTurnsAutowrapOffAndShowsEveryGlyph) {
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    ScreenFrame frame = blankFrame();
    for (int code = 0; code < 256; ++code) {
        frame.page[code * 2] = static_cast<uint8_t>(code);
    }
    const std::string bytes = renderer.update(frame);
    ASSERT_EQ(bytes.rfind(kFullRepaintStart, 0), 0u);
    std::string expected;
    for (int row = 0; row < 25; ++row) {
        if (row > 0) {
            expected += "\r\n";
        }
        for (int column = 0; column < 80; ++column) {
            const int code = row * 80 + column;
            expected += code < 256 && code != 0 && code != 0x20 && code != 0xFF
                            ? cp437ToUtf8(static_cast<uint8_t>(code))
                            : std::string(" ");
        }
    }
    EXPECT_EQ(withoutEscapes(bytes), expected);
    // The hidden BIOS cursor is hidden in the terminal too, once.
    EXPECT_NE(bytes.find("\x1b[?25l"), std::string::npos);
}

TEST(ScreenRenderer, CursorFollowsTheBiosCursorAndItsShape) {
    ScreenFrame frame;
    ScreenRenderer renderer = paintedRenderer(ColourDepth::kAnsi16, frame);
    frame.cursorVisible = true;
    frame.cursorRow = 4;
    frame.cursorColumn = 9;
    frame.cursorUnderline = true;
    EXPECT_EQ(renderer.update(frame), "\x1b[3 q\x1b[5;10H\x1b[?25h");
    frame.cursorUnderline = false;
    EXPECT_EQ(renderer.update(frame), "\x1b[1 q");
    // Drawing elsewhere brings the cursor back to where the BIOS has it.
    put(frame, 5, 12, 'x', 0x07);
    EXPECT_EQ(renderer.update(frame), "  x\b\b\b");
    frame.cursorVisible = false;
    EXPECT_EQ(renderer.update(frame), "\x1b[?25l");
    EXPECT_EQ(renderer.update(frame), "");

    EXPECT_TRUE(cursorShapeIsUnderline(0x0607, false));
    EXPECT_FALSE(cursorShapeIsUnderline(0x0307, false));
    EXPECT_TRUE(cursorShapeIsUnderline(0x0B0C, true));
    EXPECT_FALSE(cursorShapeIsUnderline(0x060C, true));
}

TEST(ScreenRenderer, SmallTerminalShowsWhatFits) {
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    renderer.setTerminalSize(20, 60);
    ScreenFrame frame = blankFrame();
    put(frame, 1, 61, 'Z', 0x07);
    put(frame, 25, 80, 'Z', 0x07);
    put(frame, 20, 60, 'L', 0x07);
    frame.cursorVisible = true;
    frame.cursorRow = 22; // outside: hidden
    const std::string bytes = renderer.update(frame);
    EXPECT_EQ(bytes.find('Z'), std::string::npos);
    EXPECT_NE(bytes.find('L'), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[?25l"), std::string::npos);
    const std::string text = withoutEscapes(bytes);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    put(frame, 21, 1, 'Q', 0x07);
    EXPECT_EQ(renderer.update(frame), "");
    // The cell beside the last column: the cursor stays in the last column after drawing it.
    put(frame, 20, 59, 'M', 0x07);
    put(frame, 20, 60, 'N', 0x07);
    EXPECT_EQ(renderer.update(frame), "\bMN");
}

TEST(ScreenRenderer, ResizeRepaintsEverything) {
    ScreenFrame frame;
    ScreenRenderer renderer = paintedRenderer(ColourDepth::kAnsi16, frame);
    renderer.setTerminalSize(30, 100);
    const std::string bytes = renderer.update(frame);
    EXPECT_EQ(bytes.rfind(kFullRepaintStart, 0), 0u);
    EXPECT_EQ(withoutEscapes(bytes).size(), 25u * 80u + 24u * 2u);
}

TEST(ScreenRenderer, ByteBudgets) {
    // A typical screen: text in one colour on a blue background.
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    ScreenFrame text = blankFrame(0x1F);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 60; ++column) {
            put(text, row, column, static_cast<uint8_t>('a' + (row + column) % 26), 0x1F);
        }
    }
    const size_t textRepaint = renderer.update(text).size();
    EXPECT_LE(textRepaint, kFullRepaintStart.size() + 2000 + 24 * 2 + 16 + 6);

    // One changed cell anywhere costs a cursor move, an attribute change and the glyph.
    for (const auto& [row, column] : {std::pair{1, 1}, {13, 40}, {25, 80}, {7, 3}}) {
        put(text, row, column, 0xDB, 0x4E);
        const size_t cost = renderer.update(text).size();
        EXPECT_LE(cost, 8u + 8u + 3u) << row << "," << column;
        std::printf("one changed cell at %d,%d: %zu bytes\n", row, column, cost);
        put(text, row, column, 'x', 0x1F);
        renderer.update(text);
    }

    // A busy screen: every cell another glyph and attribute.
    ScreenRenderer busyRenderer(ColourDepth::kAnsi16);
    ScreenFrame busy = blankFrame();
    uint32_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245 + 12345;
        busy.page[i * 2] = static_cast<uint8_t>(seed >> 16);
        busy.page[i * 2 + 1] = static_cast<uint8_t>(seed >> 8);
    }
    const size_t busyRepaint = busyRenderer.update(busy).size();
    // Worst case per cell: a glyph of 3 bytes and fg, bg and blink changed.
    EXPECT_LE(busyRepaint, kFullRepaintStart.size() + 2000 * (3 + 12) + 24 * 2 + 6);
    std::printf("full repaint: text screen %zu bytes, busy screen %zu bytes\n", textRepaint,
                busyRepaint);
}

TEST(ScreenRenderer, MonochromeRepaintDrawsOnlyWhatTheClearedScreenDoesNotShow) {
    // The monochrome branch's screen: two lines of normal text, the rest normal blanks.
    ScreenRenderer renderer(ColourDepth::kMonochrome);
    ScreenFrame frame = blankFrame(0x07);
    const std::string line = "MDPA video card detected";
    for (size_t i = 0; i < line.size(); ++i) {
        put(frame, 1, 19 + static_cast<int>(i), static_cast<uint8_t>(line[i]), 0x07);
    }
    const std::string bytes = renderer.update(frame);
    EXPECT_EQ(bytes, kFullRepaintStart + "\x1b[18C" + line + "\x1b[?25l");
    renderer.invalidate();
    EXPECT_EQ(renderer.update(frame), bytes) << "a repaint after a resize or fg is the same";
}

} // namespace
