/*
 * Runs small programs on an emulated console and checks what colour calls, screen clearing and
 * control characters leave in screen memory, the border and the bell count. A body leaves
 * console.run through programEnd, except where a refused value is meant to end the run by itself.
 * The current attribute and position are read inside the body, while cells, border and beeps are
 * compared after it has ended.
 */
#include <gtest/gtest.h>

#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

TEST(SetColour, AttributeFromTextColourBackgroundAndBlink) {
    struct Case {
        int16_t foreground, background;
        uint8_t attribute;
    };
    // The low four bits of the text colour and the low three of the background form the attribute,
    // and text colours from 16 up add the blink bit: 16 on 7 gives 0x00 + 0x70 + 0x80 = 0xF0. A
    // background above 7 loses its top bit, so 9 counts as 1 and 14 on 9 gives 0x1E.
    const Case cases[] = {
        {7, 0, 0x07},  {0, 7, 0x70},  {15, 1, 0x1F}, {16, 7, 0xF0},
        {31, 0, 0x8F}, {4, 15, 0x74}, {14, 9, 0x1E},
    };
    EmulatedConsole console;
    console.run([&] {
        for (const Case& c : cases) {
            setColour(c.foreground, c.background);
            EXPECT_EQ(consoleAttribute(), c.attribute) << c.foreground << " on " << c.background;
        }
        programEnd();
    });
}

TEST(SetColour, RefusedValuesAreAnIllegalFunctionCall) {
    // The first four rows break the range of the text colour or the background. In the last two
    // both are valid, so the third value alone must cause the refusal.
    const int16_t cases[][3] = {{32, 0, -1}, {-1, 0, -1}, {0, 16, -1},
                                {0, -1, -1}, {0, 0, 16},  {0, 0, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        EmulatedConsole console;
        // With redirected output the report is captured and no key prompt follows; on screen the
        // run would wait for a key that is not scripted.
        console.frontEnd.setRedirected(true);
        const ProgramOutcome result = console.run([&] { setColour(c[0], c[1], c[2]); });
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(console.frontEnd.capturedOutput().find("Illegal function call"),
                  std::string::npos);
    }
}

TEST(SetColour, BorderIsSetOnlyWhereTheAdapterHasOne) {
    const std::pair<const char*, int> cases[] = {
        {"cga", 14}, {"mda", 14}, {"vga", 0}, {"ega", 0}, {"mcga", 0}};
    for (const auto& [preset, border] : cases) {
        SCOPED_TRACE(preset);
        AdapterConfig config;
        adapterPreset(preset, config);
        EmulatedConsole console(config);
        console.run([] {
            setColour(16, 7, 14);
            programEnd();
        });
        EXPECT_EQ(console.pc.borderColour(), border);
    }
    AdapterConfig cga;
    adapterPreset("cga", cga);
    EmulatedConsole bright(cga);
    bright.run([] {
        // Background 9 counts as bright, so border 2 is stored as 2 + 16 = 18; background 7 above
        // leaves 14 as it is.
        setColour(0, 9, 2);
        programEnd();
    });
    EXPECT_EQ(bright.pc.borderColour(), 18) << "border + 16 with a bright background";
}

TEST(SetColour, MonochromeEgaForcesTheBackgroundToBlack) {
    AdapterConfig config;
    adapterPreset("ega-mono", config);
    config.videoMode = 7;
    EmulatedConsole console(config);
    console.run([] {
        setColour(7, 1);
        EXPECT_EQ(consoleAttribute(), 0x07);
        setColour(0, 7);
        EXPECT_EQ(consoleAttribute(), 0x70) << "black on white keeps its background";
        // Text colour 8 has its low three bits clear and background 15 reduces to 7, so the
        // background stays. Text colour 1 below has a low bit set and loses the same white
        // background.
        setColour(8, 15);
        EXPECT_EQ(consoleAttribute(), 0x78);
        setColour(1, 7);
        EXPECT_EQ(consoleAttribute(), 0x01);
        programEnd();
    });
}

TEST(ClearScreen, AllRowsInTheCurrentAttributeAndHome) {
    EmulatedConsole console;
    // A visible character in another attribute makes any cell that the clearing misses show up
    // below.
    console.pc.fillScreen('#', 0x4E);
    console.run([] {
        setColour(0, 7);
        locate(20, 20);
        clearScreen();
        EXPECT_EQ(consoleRow(), 1);
        EXPECT_EQ(consoleColumn(), 1);
        programEnd();
    });
    for (int r = 1; r <= 25; ++r) {
        // The step of 79 visits just columns 1 and 80, the two ends of each row.
        for (int c = 1; c <= 80; c += 79) {
            EXPECT_EQ(console.pc.charAt(r, c), ' ');
            EXPECT_EQ(console.pc.attrAt(r, c), 0x70);
        }
    }
}

TEST(PrintText, ControlCharactersActInsteadOfPrinting) {
    EmulatedConsole console;
    console.run([] {
        clearScreen();
        locate(5, 10);
        const uint8_t bytes[] = {'a', 8, 'b', 9, 'c', 28, 'd', 29, 29, 'e', 30, 'f', 31, 'g'};
        ByteString text = {};
        for (uint8_t b : bytes) {
            byteStringAppendByte(text, b);
        }
        printText(text, false);
        EXPECT_EQ(consoleRow(), 5);
        programEnd();
    });
    // b overwrites a at 10; tab to 17; c at 17; right to 19; d at 19; left twice to 18; e at 18;
    // up to row 4 at 19: f; down to row 5 at 20: g.
    EXPECT_EQ(console.row(5), std::string(9, ' ') + "b      cedg");
    EXPECT_EQ(console.row(4), std::string(18, ' ') + "f");
    EXPECT_EQ(console.frontEnd.beeps(), 0);
}

TEST(PrintText, BellLineEndsHomeAndFormFeed) {
    EmulatedConsole console;
    console.pc.fillScreen('.', 0x07);
    console.run([] {
        locate(3, 3);
        const uint8_t bytes[] = {7, 'x', 13, 'y', 10, 'z', 11, 'h'};
        ByteString text = {};
        for (uint8_t b : bytes) {
            byteStringAppendByte(text, b);
        }
        // The form feed below wipes whatever this text draws, so the single bell is what remains
        // of it to check.
        printText(text, false);
        locate(25, 1);
        printText(byteStringOf("keep"), false);
        printText(byteStringRepeat(12, 1), false);
        EXPECT_EQ(consoleRow(), 1);
        EXPECT_EQ(consoleColumn(), 1);
        programEnd();
    });
    EXPECT_EQ(console.frontEnd.beeps(), 1);
    EXPECT_EQ(console.row(1), "") << "form feed clears rows 1-24";
    EXPECT_EQ(console.row(24), "");
    // The rest of row 25 still holds the dots of the initial fill, hence the comparison of four
    // characters.
    EXPECT_EQ(console.row(25).substr(0, 4), "keep") << "but not row 25";
}

} // namespace
