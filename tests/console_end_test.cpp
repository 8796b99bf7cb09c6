/*
 * Checks how a program on the emulated console starts and ends: a fatal error, a normal end, an
 * exit with a chosen status, and the state taken over from the BIOS at start. An illegal argument
 * is the usual way to provoke a failure, since such a call reports the error and does not return.
 * On screen the report is followed by a prompt that waits for a fresh key, while redirected output
 * gets the report alone, so the tests choose between the two and supply keys to match.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// The screen as lines of text with trailing blanks removed.
std::string screen(const EmulatedConsole& console) {
    std::string all;
    for (int r = 1; r <= 25; ++r) {
        all += console.row(r) + "\n";
    }
    return all;
}

TEST(FatalError, ReportOnScreenThenKeyPromptThenStatusOne) {
    EmulatedConsole console(AdapterConfig(), "@20 \"q\"");
    const ProgramOutcome result = console.run([] {
        clearScreen();
        printLine("before");
        // Text colour 32 is one past the highest accepted value. The report begins with a line
        // end, so with the cursor on row 2 after "before", row 2 stays empty and the message lands
        // on row 3.
        setColour(32, 0);
        ADD_FAILURE() << "setColour must not return";
    });
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 1) << "a failure is not reported as success";
    EXPECT_EQ(console.row(1), "before");
    EXPECT_EQ(console.row(2), "");
    EXPECT_EQ(console.row(3), "Illegal function call in module DAXOINTR at address 0001:0001");
    EXPECT_EQ(console.row(4), "");
    EXPECT_EQ(console.row(5), "Hit any key to return to system");
    EXPECT_EQ(console.pc.cursorRow(), 5) << "a line end follows the key (0-based row 5)";
    EXPECT_TRUE(console.pc.keyBuffer().empty()) << "the key is taken, not left behind";
}

TEST(FatalError, KeysTypedBeforeThePromptDoNotAnswerIt) {
    // "a" arrives before the failure and is emptied from the buffer; the run then waits for a
    // key that the script does not have.
    EmulatedConsole console(AdapterConfig(), "@0 \"a\"");
    // Row 26 does not exist on this screen, which triggers the failure. The run cannot finish, so
    // it is the emulator that gives up once the script has no more keys.
    const ProgramOutcome result = console.run([] { locate(26, 1); });
    EXPECT_FALSE(result.ended);
    EXPECT_TRUE(result.waitedWithoutKeys);
    EXPECT_NE(screen(console).find("Hit any key to return to system"), std::string::npos);
}

TEST(FatalError, RedirectedOutputGetsTheReportAndNoPrompt) {
    EmulatedConsole console;
    console.frontEnd.setRedirected(true);
    // Column 81 is one past the right edge.
    const ProgramOutcome result = console.run([] { locate(1, 81); });
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(console.frontEnd.capturedOutput(),
              "\r\nIllegal function call in module DAXOINTR at address 0001:0002\r\n");
}

TEST(ProgramEnd, KeepsScreenAndPositionRestoresCursorShapeStatusZero) {
    EmulatedConsole console;
    const uint16_t shapeAtStart = console.pc.cursorShape();
    const ProgramOutcome result = console.run([] {
        clearScreen();
        locate(13, 32);
        printLine("banner");
        programEnd();
    });
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(console.row(13), std::string(31, ' ') + "banner");
    // The line end after "banner" moves the cursor from row 13 to row 14, and ending the program
    // must not move it further.
    EXPECT_EQ(console.pc.cursorRow(), 13) << "row 14, 0-based";
    EXPECT_EQ(console.pc.cursorColumn(), 0);
    // The console hides the cursor while it runs, so the shape has to be put back at the end.
    EXPECT_EQ(console.pc.cursorShape(), shapeAtStart);
    EXPECT_TRUE(console.frontEnd.capturedOutput().empty());
}

TEST(ProgramExit, EndsNormallyWithTheStatusGiven) {
    // Both ends of the accepted range are included, 0 and 255.
    for (const int status : {0, 3, 130, 255}) {
        SCOPED_TRACE(status);
        EmulatedConsole console;
        const uint16_t shapeAtStart = console.pc.cursorShape();
        const ProgramOutcome result = console.run([status] {
            locate(5, 10);
            printLine("kept");
            programExit(status);
        });
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(console.row(5), std::string(9, ' ') + "kept");
        EXPECT_EQ(console.pc.cursorShape(), shapeAtStart);
        EXPECT_TRUE(console.frontEnd.capturedOutput().empty());
    }
}

TEST(ProgramExit, AStatusOutsideAByteIsAnIllegalFunctionCall) {
    // Cut down to a byte, these would become 255, 0 and 112; 256 would then pass for success. They
    // have to be refused instead, which gives status 1.
    for (const long status : {-1L, 256L, 70000L}) {
        SCOPED_TRACE(status);
        EmulatedConsole console;
        console.frontEnd.setRedirected(true);
        const ProgramOutcome result = console.run([status] { programExit(status); });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(),
                  "\r\nIllegal function call in module DAXOINTR at address 0020:0001\r\n");
    }
}

TEST(ConsoleStart, TakesThePositionFromTheBiosAndHidesTheCursor) {
    EmulatedConsole console;
    // The high byte is the row and the low byte the column, both counted from 0: 0x0A is 10, hence
    // row 11, and 0x05 gives column 6.
    console.pc.pokeWord(kBiosDataSegment, kBiosCursorPos, 0x0A05); // row 11, column 6
    console.run([] {
        EXPECT_EQ(consoleRow(), 11);
        EXPECT_EQ(consoleColumn(), 6);
        EXPECT_EQ(consoleAttribute(), 0x07);
        printText(byteStringOf("x"), false);
        programEnd();
    });
    EXPECT_EQ(console.pc.charAt(11, 6), 'x');
    EXPECT_EQ(console.pc.charAt(1, 1), ' ') << "the screen is not cleared at start";
}

} // namespace
