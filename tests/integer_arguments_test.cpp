// The routines' overloads for other integer types: values that fit arrive unchanged (the screen
// is the one the int16_t call makes), and a value outside -32768..32767 ends the program with
// "Overflow", naming the argument's position, instead of being cut to 16 bits; a character code
// or byte count outside 0-255, or a negative repeat count, is an "Illegal function call".
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing.h"
#include "front_end.h"
#include "keyboard_helpers.h"
#include "program_runner.h"
#include "save_slots.h"
#include "scrolling.h"
#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

struct RedirectedConsole : EmulatedConsole {
    RedirectedConsole() {
        frontEnd.setRedirected(true);
        pc.fillScreen('.', 0x07);
    }
};

std::string overflowReport(const char* location) {
    return std::string("\r\nOverflow in module DAXOINTR at address ") + location + "\r\n";
}

TEST(IntegerArguments, WideArgumentsDrawWhatInt16ArgumentsDraw) {
    // The same window, box, fill, recolouring, scroll and save/restore once with int16_t and once
    // with int, long, unsigned and mixed arguments.
    RedirectedConsole narrow;
    narrow.run([] {
        const int16_t l = 10, r = 40, t = 4, b = 12, one = 1, two = 2, fg = 14, bg = 1, slot = 3;
        OpenWindow(l, r, t, b, one, two, fg, bg);
        const int16_t l2 = 12, r2 = 20, t2 = 6, b2 = 9, style = 1;
        DrawBox(l2, r2, t2, b2, style);
        FillRegion(static_cast<int16_t>(l2 + 1), static_cast<int16_t>(r2 - 1),
                   static_cast<int16_t>(t2 + 1), static_cast<int16_t>(b2 - 1), byteStringOf("#"));
        const int16_t red = 4, white = 15;
        RecolourRegion(l2, r2, t2, b2, white, red);
        setRegionAttributes(l2, l2, t2, t2, fg, red);
        const int16_t lines = 2, cyan = 3;
        ScrollRegion(l, r, t, b, lines, cyan);
        SaveRegion(l, r, t, b, slot);
        const int16_t l3 = 42, r3 = 72;
        RestoreRegion(l3, r3, t, b, slot);
        const int16_t row = 20, column = 5;
        setColour(fg, bg);
        locate(row, column);
        printLine("text");
        const uint8_t bar = 196, dot = 250, width = 12;
        printRepeated(bar, static_cast<uint16_t>(width), true);
        ByteString dots = byteStringRepeat(dot, width);
        byteStringAppendByte(dots, bar);
        printText(dots, false);
    });
    RedirectedConsole wide;
    wide.run([] {
        const int l = 10, r = 40, t = 4, b = 12, one = 1, two = 2, fg = 14, bg = 1;
        const long slot = 3;
        OpenWindow(l, r, t, b, one, two, fg, bg);
        const int l2 = 12, r2 = 20, t2 = 6, b2 = 9;
        const int16_t style = 1; // int16_t among ints: the wide overload, not an ambiguity
        DrawBox(l2, r2, t2, b2, style);
        FillRegion(l2 + 1, r2 - 1, t2 + 1, b2 - 1, byteStringOf("#"));
        const unsigned red = 4, white = 15;
        RecolourRegion(l2, r2, t2, b2, white, red);
        setRegionAttributes(l2, l2, t2, t2, fg, red);
        const long long lines = 2;
        const uint8_t cyan = 3;
        ScrollRegion(l, r, t, b, lines, cyan);
        SaveRegion(l, r, t, b, slot);
        RestoreRegion(42, 72, t, b, slot);
        const int row = 20, column = 5;
        setColour(fg, bg);
        locate(row, column);
        printLine("text");
        const int bar = 196, width = 12;
        const long dot = 250;
        printRepeated(bar, width, true);
        ByteString dots = byteStringRepeat(dot, 12u);
        byteStringAppendByte(dots, bar);
        printText(dots, false);
    });
    EXPECT_EQ(wide.pc.textPage(), narrow.pc.textPage());
    EXPECT_EQ(wide.pc.cursorRow(), narrow.pc.cursorRow());
    EXPECT_EQ(wide.pc.cursorColumn(), narrow.pc.cursorColumn());
}

TEST(IntegerArguments, WideShiftKeyDownAndLimitsThatFit) {
    RedirectedConsole console;
    console.pc.setShiftFlags(0x08);
    int16_t alt = 0, altUnsigned = 0, outside = 1;
    const ProgramOutcome result = console.run([&] {
        alt = ShiftKeyDown(3);
        altUnsigned = ShiftKeyDown(3u);
        outside = ShiftKeyDown(-32768L); // fits: a bit number outside 0-7 answers 0
        // The extremes of the 16-bit range pass: a left column of 32767 makes an inverted
        // rectangle that is not scrolled, a count of -32768 lines blanks the rectangle as the
        // largest downward count does.
        ScrollRegion(32767L, 80, 1, 25, 1, 0);
        ScrollRegion(1, 80, 24, 25, -32768LL, 0u);
        programEnd();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(alt, -1);
    EXPECT_EQ(altUnsigned, -1);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(console.row(1), std::string(80, '.'));
    EXPECT_EQ(console.row(24), "");
    EXPECT_EQ(console.row(25), "");
}

TEST(IntegerArguments, ValueBeyondSixteenBitsIsOverflowNamingItsPosition) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* location;
    };
    const std::vector<Case> cases = {
        {"int above 32767 first", [] { DrawBox(40000, 20, 5, 8, 1); }, "0020:0001"},
        {"int below -32768 last", [] { OpenWindow(10, 30, 5, 12, 1, 2, 15, -32769); }, "0020:0008"},
        {"unsigned above 32767", [] { locate(1u, 32768u); }, "0020:0002"},
        {"uint16_t above 32767",
         [] { ScrollRegion(1, 80, 1, 25, static_cast<uint16_t>(65535), 0); }, "0020:0005"},
        {"long long far out", [] { SaveRegion(1, 80, 1, 25, 1LL << 40); }, "0020:0005"},
        {"unsigned long long far out", [] { setColour(7, 0, static_cast<unsigned long long>(-1)); },
         "0020:0003"},
        {"long, single argument", [] { ShiftKeyDown(70000L); }, "0020:0001"},
        {"int to sleepSeconds", [] { sleepSeconds(100000); }, "0020:0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RedirectedConsole console;
        const ProgramOutcome result = console.run(c.call);
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(), overflowReport(c.location));
        EXPECT_EQ(console.row(1), std::string(80, '.')) << "nothing drawn before the failure";
    }
}

TEST(IntegerArguments, CharacterCodeOrCountOutOfRangeIsAnIllegalFunctionCall) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* location;
    };
    const std::vector<Case> cases = {
        {"character code above 255", [] { printRepeated(256, 3, false); }, "0020:0001"},
        {"negative character code", [] { printRepeated(-1L, 3, false); }, "0020:0001"},
        {"negative repeat count", [] { printRepeated(65, -1, false); }, "0020:0002"},
        {"byte string of 256 bytes", [] { byteStringRepeat(65, 256); }, "0020:0002"},
        {"byte string of a code above 255", [] { byteStringRepeat(300u, 2); }, "0020:0001"},
        // A plain char as the character leaves the count beside it checked as an int.
        {"negative repeat count of a char", [] { printRepeated('-', -1, false); }, "0020:0002"},
        {"byte string of -1 chars", [] { byteStringRepeat('x', -1); }, "0020:0002"},
        {"byte string of 256 chars", [] { byteStringRepeat('x', 256); }, "0020:0002"},
        {"record of 256 values",
         [] {
             const int16_t values[] = {1, 2};
             writeRecord(values, 256);
         },
         "0020:0002"},
        {"appended byte below 0",
         [] {
             ByteString text = byteStringOf("A");
             byteStringAppendByte(text, -1);
         },
         "0020:0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RedirectedConsole console;
        const ProgramOutcome result = console.run(c.call);
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(),
                  std::string("\r\nIllegal function call in module DAXOINTR at address ") +
                      c.location + "\r\n");
        EXPECT_EQ(console.row(1), std::string(80, '.')) << "nothing drawn before the failure";
    }
    // A count beyond 16 bits is an overflow, as for the other routines.
    RedirectedConsole console;
    const ProgramOutcome result = console.run([] { printRepeated(65, 40000, false); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(console.frontEnd.capturedOutput(), overflowReport("0020:0002"));
}

// The report comes through the routine the console installs at its start; without it the
// program still ends, as a failure.
TEST(IntegerArguments, AFaultBeforeTheConsoleStartsEndsTheProgramWithStatusOne) {
    EmulatedPc pc;
    ScriptedFrontEnd frontEnd;
    ProgramRunner attached(pc, frontEnd);
    setArgumentFaultRoutine(nullptr);
    for (void (*fault)(uint16_t) : {argumentOverflow, argumentIllegal}) {
        try {
            fault(1);
            ADD_FAILURE() << "the fault returned";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.status, 1);
        }
    }
    EXPECT_EQ(frontEnd.capturedOutput(), "");
}

} // namespace
