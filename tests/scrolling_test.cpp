/*
 * Checks ScrollRegion from both ends: the registers it hands to interrupt 10h, read from the
 * emulated PC's interrupt log, and the characters and attributes the text page holds afterwards.
 * Tables of cases cover the register encoding and the calls that must not reach the BIOS. The
 * later tests paint a page on which the character tells the row and the attribute tells the
 * column, so a moved cell shows where it came from. Every case builds its own EmulatedConsole, so
 * no log or page carries over to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "scrolling.h"
#include "support/console_fixture.h"

using namespace screentools;

namespace {

struct ScrollCase {
    int16_t left, right, top, bottom, lines, colour;
    // AH is 06h for up and 07h for down, AL the count, BH the attribute of the freed rows. CH and
    // CL hold the top row and left column, DH and DL the bottom row and right column, all counted
    // from 0: top 5, left 1 gives CX = 0400h. BH is the low byte of (colour % 8) * 16 with the
    // sign kept by the remainder: 9 gives 10h, -7 gives -112, which is 90h.
    uint16_t ax, bx, cx, dx;
};

// Rectangles, counts and colours with the registers the video BIOS must be given.
const ScrollCase kScrollCases[] = {
    {1, 80, 1, 25, 1, 1, 0x0601, 0x1000, 0x0000, 0x184F},      // whole screen up one, blue
    {1, 80, 5, 20, -3, 0, 0x0703, 0x0000, 0x0400, 0x134F},     // down three, black
    {10, 10, 7, 7, 1, 7, 0x0601, 0x7000, 0x0609, 0x0609},      // one cell
    {21, 60, 3, 12, 2, 15, 0x0602, 0x7000, 0x0214, 0x0B3B},    // colour 15: 70h
    {21, 60, 3, 12, 2, 8, 0x0602, 0x0000, 0x0214, 0x0B3B},     // colour 8: 00h
    {21, 60, 3, 12, 2, 9, 0x0602, 0x1000, 0x0214, 0x0B3B},     // colour 9 as 1
    {21, 60, 3, 12, -2, -1, 0x0702, 0xF000, 0x0214, 0x0B3B},   // colour -1: F0h
    {21, 60, 3, 12, -2, -7, 0x0702, 0x9000, 0x0214, 0x0B3B},   // colour -7: 90h
    {21, 60, 3, 12, -2, -8, 0x0702, 0x0000, 0x0214, 0x0B3B},   // colour -8: 00h
    {1, 80, 1, 25, 255, 2, 0x06FF, 0x2000, 0x0000, 0x184F},    // largest count up
    {1, 80, 1, 25, -255, 2, 0x07FF, 0x2000, 0x0000, 0x184F},   // largest count down
    {1, 80, 1, 25, 256, 3, 0x06FF, 0x3000, 0x0000, 0x184F},    // held at 255, still up
    {1, 80, 1, 25, 1024, 3, 0x06FF, 0x3000, 0x0000, 0x184F},   // not AH = 0Ah
    {1, 80, 1, 25, -32768, 3, 0x07FF, 0x3000, 0x0000, 0x184F}, // held at 255, still down
};

TEST(ScrollRegion, GivesTheVideoBiosTheRectangleCountAndAttribute) {
    for (const ScrollCase& c : kScrollCases) {
        EmulatedConsole console;
        ScrollRegion(c.left, c.right, c.top, c.bottom, c.lines, c.colour);

        const auto& log = console.pc.interruptLog();
        // Stops the test here on any other size, because log[0] is read next.
        ASSERT_EQ(log.size(), 1u) << "lines " << c.lines << " colour " << c.colour;
        const RegisterSet& in = log[0].in;
        const std::string where = "rectangle " + std::to_string(c.left) + "-" +
                                  std::to_string(c.right) + " x " + std::to_string(c.top) + "-" +
                                  std::to_string(c.bottom) + ", lines " + std::to_string(c.lines) +
                                  ", colour " + std::to_string(c.colour);
        EXPECT_EQ(log[0].number, 0x10) << where;
        EXPECT_EQ(in.ax, c.ax) << where;
        EXPECT_EQ(in.bx, c.bx) << where;
        EXPECT_EQ(in.cx, c.cx) << where;
        EXPECT_EQ(in.dx, c.dx) << where;
        // Registers that carry no argument must go in as zero, not with leftovers.
        EXPECT_EQ(in.bp, 0) << where;
        EXPECT_EQ(in.si, 0) << where;
        EXPECT_EQ(in.di, 0) << where;
        EXPECT_EQ(in.flags, 0) << where;
    }
}

TEST(ScrollRegion, InvertedRectangleOrZeroCountMakesNoBiosCall) {
    // No colour among the fields: it plays no part in whether the call is made, so one fixed value
    // serves all cases.
    struct NoCall {
        int16_t left, right, top, bottom, lines;
    };
    const NoCall cases[] = {
        {11, 10, 5, 9, 1},  // left = right + 1
        {10, 20, 9, 8, 1},  // top = bottom + 1
        {10, 20, 9, 8, -1}, // ... also downward
        {80, 1, 25, 1, 3},  // both inverted
        {1, 80, 1, 25, 0},  // nothing to move
        {10, 10, 7, 7, 0},  // one cell, count 0
        {-5, -6, 1, 25, 1}, // inverted by signed comparison
    };
    for (const NoCall& c : cases) {
        EmulatedConsole console;
        // A page filled with a known character and attribute would also show a change made without
        // the BIOS, which the interrupt log alone would miss.
        console.pc.fillScreen('#', 0x1E);
        const auto page = console.pc.textPage();
        const int16_t colour = 4;
        ScrollRegion(c.left, c.right, c.top, c.bottom, c.lines, colour);
        EXPECT_TRUE(console.pc.interruptLog().empty())
            << c.left << "-" << c.right << " x " << c.top << "-" << c.bottom;
        EXPECT_EQ(console.pc.textPage(), page);
    }
}

// Puts a different character in every row (A on row 1, B on row 2, ...) and a different
// attribute in every column.
void paintRows(EmulatedPc& pc) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // A cell takes two bytes, the character and then its attribute, and a row has 80
            // cells: row 2, column 1 is at (80 + 0) * 2 = 160.
            const uint16_t offset = static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2);
            pc.poke(pc.textSegment(), offset, static_cast<uint8_t>('A' + row - 1));
            pc.poke(pc.textSegment(), static_cast<uint16_t>(offset + 1),
                    static_cast<uint8_t>(column));
        }
    }
}

// What paintRows put on a row. After a scroll up by n, a row inside the rectangle shows
// paintedRow(row + n); after a scroll down, paintedRow(row - n).
char paintedRow(int row) {
    return static_cast<char>('A' + row - 1);
}

TEST(ScrollRegion, WholeScreenUpOneLeavesTheLastRowBlankOnBlue) {
    EmulatedConsole console;
    paintRows(console.pc);
    const int16_t left = 1, right = 80, top = 1, bottom = 25, lines = 1, blue = 1;
    ScrollRegion(left, right, top, bottom, lines, blue);

    for (int row = 1; row <= 24; ++row) {
        // Row 1 now shows B, row 24 shows Y.
        EXPECT_EQ(console.pc.rowBytes(row), std::string(80, paintedRow(row + 1))) << row;
        for (int column = 1; column <= 80; ++column) {
            // Attributes were painted by column, so a purely vertical move must leave each one as
            // it was.
            ASSERT_EQ(console.pc.attrAt(row, column), column) << row << "," << column;
        }
    }
    EXPECT_EQ(console.pc.rowBytes(25), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) {
        // Colour 1 ends up in the background half of the attribute, hence 10h.
        ASSERT_EQ(console.pc.attrAt(25, column), 0x10) << column;
    }
}

// The rectangle is rows 5-20: rows 5-17 land on 8-20, rows 18-20 are pushed out, and rows 5-7
// become blank.
TEST(ScrollRegion, DownThreeMovesRowsFiveToSeventeenAndBlanksTheTopOfTheRectangle) {
    EmulatedConsole console;
    paintRows(console.pc);
    // Columns 11-70 only, so that the cells beside the rectangle show they were left alone.
    const int16_t left = 11, right = 70, top = 5, bottom = 20, lines = -3, colour = -1;
    ScrollRegion(left, right, top, bottom, lines, colour);

    for (int row = 1; row <= 25; ++row) {
        const bool inside = row >= 5 && row <= 20;
        const bool freed = row >= 5 && row <= 7;
        const std::string text = console.pc.rowBytes(row);
        EXPECT_EQ(text.substr(0, 10), std::string(10, paintedRow(row))) << row;
        // Index 70 is column 71, the first one to the right of the rectangle.
        EXPECT_EQ(text.substr(70), std::string(10, paintedRow(row))) << row;
        // Row 6 is freed and blank, row 8 shows the E of row 5, and row 21 lies outside and keeps
        // its own U.
        const char expected = freed ? ' ' : inside ? paintedRow(row - 3) : paintedRow(row);
        EXPECT_EQ(text.substr(10, 60), std::string(60, expected)) << row;
        for (int column = 11; column <= 70; ++column) {
            // Colour -1 gives F0h on the freed rows; moved rows bring their column attributes
            // along.
            ASSERT_EQ(console.pc.attrAt(row, column), freed ? 0xF0 : column)
                << row << "," << column;
        }
    }
}

TEST(ScrollRegion, CountBeyondTheHeightBlanksTheRectangle) {
    // The rectangle is five rows high, so 5 is the smallest count that leaves nothing of it. 300
    // and -32768 do not fit the count byte in AL and are held at 255.
    for (int16_t lines : {5, 10, 255, 300, -5, -255, -32768}) {
        EmulatedConsole console;
        paintRows(console.pc);
        const int16_t left = 30, right = 39, top = 3, bottom = 7, colour = 6;
        ScrollRegion(left, right, top, bottom, lines, colour);
        for (int row = 1; row <= 25; ++row) {
            const bool inside = row >= 3 && row <= 7;
            const std::string text = console.pc.rowBytes(row);
            // Index 29 is column 30; the ten characters from there are the whole width of the
            // rectangle.
            EXPECT_EQ(text.substr(29, 10), std::string(10, inside ? ' ' : paintedRow(row)))
                << "lines " << lines << ", row " << row;
            EXPECT_EQ(text.substr(0, 29), std::string(29, paintedRow(row)));
            EXPECT_EQ(text.substr(39), std::string(41, paintedRow(row)));
            if (inside) {
                EXPECT_EQ(console.pc.attrAt(row, 30), 0x60);
            }
        }
    }
}

// The smallest rectangle: the four neighbours are checked because an edge wrong by one would blank
// one of them.
TEST(ScrollRegion, OneCellRectangleIsBlanked) {
    EmulatedConsole console;
    paintRows(console.pc);
    const int16_t column = 40, row = 12, lines = 1, colour = 3;
    ScrollRegion(column, column, row, row, lines, colour);
    ASSERT_EQ(console.pc.interruptLog().size(), 1u);
    EXPECT_EQ(console.pc.charAt(12, 40), ' ');
    EXPECT_EQ(console.pc.attrAt(12, 40), 0x30);
    EXPECT_EQ(console.pc.charAt(12, 39), paintedRow(12));
    EXPECT_EQ(console.pc.charAt(12, 41), paintedRow(12));
    EXPECT_EQ(console.pc.charAt(11, 40), paintedRow(11));
    EXPECT_EQ(console.pc.charAt(13, 40), paintedRow(13));
}

TEST(ScrollRegion, MonochromeModeScrollsTheMonochromePage) {
    AdapterConfig mda;
    ASSERT_TRUE(adapterPreset("mda", mda));
    EmulatedConsole console(mda);
    // paintRows asks the PC for its text segment, so the same painting reaches the monochrome
    // page.
    paintRows(console.pc);
    const int16_t left = 1, right = 80, top = 1, bottom = 2, lines = 1, colour = 7;
    ScrollRegion(left, right, top, bottom, lines, colour);
    EXPECT_EQ(console.pc.textSegment(), kMonoTextSegment);
    EXPECT_EQ(console.pc.rowBytes(1), std::string(80, paintedRow(2)));
    EXPECT_EQ(console.pc.rowBytes(2), std::string(80, ' '));
    EXPECT_EQ(console.pc.attrAt(2, 1), 0x70);
}

} // namespace
