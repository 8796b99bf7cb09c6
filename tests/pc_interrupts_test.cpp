/*
 * Calls the emulated PC's BIOS services through callInterrupt, and its status port through
 * readPort, then checks registers and text memory. Each test first builds an EmulatedConsole,
 * whose pc member is the machine that answers. A call takes the interrupt number by reference
 * along with an input and an output record, and it may overwrite the number, so tests set it again
 * before the next call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pcbios.h"
#include "support/console_fixture.h"

using namespace screentools;

namespace {

TEST(CallInterrupt, NumberOutsideAByteBecomesMinusOneAndNothingHappens) {
    // 0x1010 has 10h in its low byte, so a number merely cut to a byte would reach the video
    // service.
    for (int16_t bad : {int16_t{256}, int16_t{-1}, int16_t{0x1010}, int16_t{-32768}}) {
        SCOPED_TRACE(bad);
        EmulatedConsole console;
        int16_t number = bad;
        RegisterSet in = {};
        in.ax = 0x1A00;
        // A different pattern in each register, so that a write to any of them shows.
        RegisterSet out = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888};
        const RegisterSet before = out;
        callInterrupt(number, in, out);
        EXPECT_EQ(number, -1);
        EXPECT_EQ(0, std::memcmp(&out, &before, sizeof out)) << "out is left as it was";
        EXPECT_TRUE(console.pc.interruptLog().empty());
    }
}

TEST(CallInterrupt, InAndOutMayBeOneRecordAndEveryRegisterComesBack) {
    EmulatedConsole console;
    // Function 1Ah of interrupt 10h reports the display: 1Ah in AL says the call is supported, and
    // BL holds the active display's code. The other registers carry marks that must survive.
    RegisterSet r = {0x1A00, 0, 0x1234, 0x5678, 0x9ABC, 0xDEF0, 0x1357, 0};
    int16_t number = 0x10;
    callInterrupt(number, r, r);
    EXPECT_EQ(number, 0x10);
    EXPECT_EQ(r.ax & 0xFF, 0x1A);
    EXPECT_EQ(r.bx & 0xFF, 0x08);
    EXPECT_EQ(r.cx, 0x1234) << "registers the service does not touch come back unchanged";
    EXPECT_EQ(r.bp, 0x9ABC);
    EXPECT_EQ(r.di, 0x1357);
}

TEST(EmulatedBios, ScrollMovesTheWindowAndBlanksFreedLinesInTheGivenAttribute) {
    EmulatedConsole console;
    // Fills each row with its own letter, A for the first to Y for the last. A cell takes two
    // bytes, the character in the low one and the attribute in the high one, hence the doubled
    // offset.
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            console.pc.pokeWord(0xB800, static_cast<uint16_t>((r * 80 + c) * 2),
                                static_cast<uint16_t>(0x0700 | ('A' + r)));
        }
    }
    // Rows 5-20 (0-based 4-19), columns 1-80, down by 3, blank attribute 1Fh.
    RegisterSet r = {0x0703, 0x1F00, 0x0400, 0x134F, 0, 0, 0, 0};
    // AX asks for function 07h, down, by 3 lines; CX and DX hold the corners, row in the high byte
    // and column in the low one. Rows 5 to 7 are freed and blanked.
    int16_t number = 0x10;
    callInterrupt(number, r, r);
    EXPECT_EQ(console.pc.charAt(5, 1), ' ');
    EXPECT_EQ(console.pc.attrAt(7, 80), 0x1F);
    EXPECT_EQ(console.pc.charAt(8, 1), 'A' + 4) << "row 5 moved to row 8";
    EXPECT_EQ(console.pc.charAt(20, 40), 'A' + 16) << "row 17 moved to row 20";
    EXPECT_EQ(console.pc.charAt(21, 1), 'A' + 20) << "outside the window nothing moves";
    EXPECT_EQ(console.pc.charAt(4, 1), 'A' + 3);

    // A count larger than the window blanks the whole window.
    RegisterSet up = {0x0663, 0x7000, 0x0000, 0x0204, 0, 0, 0, 0};
    // AL is 63h, or 99 lines, for a window of rows 1 to 3 and columns 1 to 5.
    number = 0x10;
    callInterrupt(number, up, up);
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 5; ++column) {
            EXPECT_EQ(console.pc.charAt(row, column), ' ');
            EXPECT_EQ(console.pc.attrAt(row, column), 0x70);
        }
    }
    EXPECT_EQ(console.pc.charAt(1, 6), 'A');
}

// Bit 0 of the port must change between reads, or a program waiting for a retrace to begin or end
// would wait forever.
TEST(EmulatedBios, StatusPortShowsRetracesComingAndGoing) {
    EmulatedConsole console;
    bool sawOn = false, sawOff = false;
    for (int i = 0; i < 8; ++i) {
        const bool on = (readPort(kCgaStatusPort) & 1) != 0;
        sawOn |= on;
        sawOff |= !on;
    }
    EXPECT_TRUE(sawOn);
    EXPECT_TRUE(sawOff);
    EXPECT_EQ(console.pc.statusPortReads(), 8u);
}

TEST(EmulatedBios, ShiftStateAndEquipmentList) {
    AdapterConfig config;
    // Set before the console is built, as the constructor takes the configuration.
    config.equipment = 0x4461;
    EmulatedConsole console(config);
    console.pc.setShiftFlags(0x48);
    RegisterSet r = {0x0200, 0, 0, 0, 0, 0, 0, 0};
    int16_t number = 0x16;
    callInterrupt(number, r, r);
    // The flags come back in AL, while AH still holds the function number 02h.
    EXPECT_EQ(r.ax, 0x0248);
    RegisterSet e = {};
    number = 0x11;
    callInterrupt(number, e, e);
    EXPECT_EQ(e.ax, 0x4461);
}

} // namespace
