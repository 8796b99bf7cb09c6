/*
 * Checks where the cursor and the text end up when printing reaches the edges of an 80 by 25
 * screen. The cursor is read inside the running program, and the rows are compared after the run.
 * Taking both views catches a cursor that moved without its text, or a row that scrolled when it
 * had to stay.
 */
#include <gtest/gtest.h>

#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

TEST(PrintText, EightyCharactersThenLineEndMovesDownOnce) {
    EmulatedConsole console;
    console.run([] {
        clearScreen();
        printText(byteStringRepeat('x', 80), true);
        EXPECT_EQ(consoleRow(), 2);
        EXPECT_EQ(consoleColumn(), 1);
    });
    EXPECT_EQ(console.row(1), std::string(80, 'x'));
    EXPECT_EQ(console.row(2), "");
}

TEST(PrintText, ColumnEightyOfRowTwentyFiveDoesNotScroll) {
    EmulatedConsole console;
    console.run([] {
        clearScreen();
        locate(1, 1);
        printText(byteStringOf("top"), false);
        locate(25, 71);
        printText(byteStringOf("0123456789"), false);
        EXPECT_EQ(consoleRow(), 25);
        // Writing columns 71 to 80 leaves the column at 81: the move to a new row is still
        // pending, so nothing has scrolled.
        EXPECT_EQ(consoleColumn(), 81);
    });
    EXPECT_EQ(console.row(1), "top");
    EXPECT_EQ(console.row(25), std::string(70, ' ') + "0123456789");
}

TEST(PrintText, LineEndOnRowsTwentyFourAndTwentyFiveScrollsRowsOneToTwentyFour) {
    for (int startRow : {24, 25}) {
        EmulatedConsole console;
        console.run([startRow] {
            clearScreen();
            for (int16_t r = 1; r <= 25; ++r) {
                locate(r, 1);
                printText(byteStringOf(("row" + std::to_string(r)).c_str()), false);
            }
            locate(static_cast<int16_t>(startRow), 10);
            // With empty text only the line end acts, so the scroll cannot come from the text.
            printText(byteStringOf(""), true);
            EXPECT_EQ(consoleRow(), 24);
            EXPECT_EQ(consoleColumn(), 1);
        });
        EXPECT_EQ(console.row(1), "row2");
        EXPECT_EQ(console.row(23), "row24");
        EXPECT_EQ(console.row(24), "");
        EXPECT_EQ(console.row(25), "row25") << "row 25 never scrolls";
    }
}

TEST(PrintText, TextLongerThanTheRestOfTheRowStartsOnTheNextRow) {
    EmulatedConsole console;
    console.run([] {
        clearScreen();
        locate(3, 60);
        // Columns 60 to 80 have 21 places for 30 characters, so the text goes whole to row 4 and
        // leaves the column at 31.
        printText(byteStringRepeat('y', 30), false);
        EXPECT_EQ(consoleRow(), 4);
        EXPECT_EQ(consoleColumn(), 31);
    });
    EXPECT_EQ(console.row(3), "");
    EXPECT_EQ(console.row(4), std::string(30, 'y'));
}

} // namespace
