/*
 * Drives inputInteger with scripted keystrokes on an emulated console and checks what the user
 * would see and what the program gets back. A test builds the console with its script, runs a
 * lambda as the program, and afterwards reads rows, cursor, bells and key buffer from the same
 * console. ask wraps the usual program: clear, place the cursor, prompt. A script without Enter
 * leaves the editor waiting, so the screen can be examined in the middle of an entry; one with
 * Enter or a break key shows how the prompt ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

const uint16_t kOverwriteShape = 0x0607; // colour adapter's cursor shapes
const uint16_t kInsertShape = 0x0307;

// value starts at -999, which no test here expects, so an answer that was never stored can't pass
// for a real one.
struct Answer {
    ProgramOutcome run;
    bool returned = false;
    int16_t value = -999;
};

// Asks once on a cleared screen, at row 1 unless told otherwise.
Answer ask(EmulatedConsole& console, const char* prompt = ">", int16_t row = 1,
           int16_t column = 1) {
    // The lambda writes value and returned by reference while run executes it. The assignment then
    // fills only the member run, so it doesn't overwrite them.
    Answer answer;
    answer.run = console.run([&] {
        clearScreen();
        // Has to follow clearScreen, which puts the cursor back at the top left.
        locate(row, column);
        answer.value = inputInteger(byteStringOf(prompt));
        // Reached only if inputInteger comes back; when a break key ends the program, it stays
        // false.
        answer.returned = true;
    });
    return answer;
}

// A script that types the text one key per tick (the BIOS buffer holds only 15 keys).
std::string typedSlowly(const std::string& text) {
    // Every key brings its own leading space, so "12" becomes ` "1" +1 "2" +1` and further key
    // names can be appended after another space. Callers pass digits only.
    std::string script;
    for (char c : text) {
        script += std::string(" \"") + c + "\" +1";
    }
    return script;
}

// Each row is one editing rule. For "abc" Left Left "X", the entry fills columns 2 to 4 and the
// cursor waits in 5; two Lefts bring it to 3, X replaces the b, and the cursor ends in 4. With Ins
// before the X, the b and c move right instead.
TEST(LineEditor, EditingKeysChangeTheEntryAndTheScreen) {
    // The prompt ">" stands in column 1, so the entry starts in column 2. Each script stops
    // while the editor still waits for a key.
    struct Case {
        const char* script;
        const char* shown; // row 1
        int cursorColumn;  // 1-based
        int beeps;
    };
    const Case cases[] = {
        {"\"abc\"", ">abc", 5, 0},
        {"\"abc\" Left Left \"X\"", ">aXc", 4, 0},      // overwriting at first
        {"\"abc\" Left Left Ins \"X\"", ">aXbc", 4, 0}, // Ins: inserting
        {"\"abc\" Left Ins Ins \"X\"", ">abX", 5, 0},   // Ins again: overwriting
        {"\"abc\" Ins Left \"X\"", ">abX", 5, 0},       // Left ends inserting
        {"\"abc\" Ins Home \"X\"", ">Xbc", 3, 0},       // so does Home
        {"\"ac\" Left Ins Up \"b\"", ">abc", 4, 1},     // Up is refused, mode kept
        {"\"abc\" Backspace", ">ab", 4, 0},
        {"\"abc\" Left Backspace", ">ac", 3, 0},
        {"\"abc\" Home Backspace", ">bc", 2, 0}, // at the start: under it
        {"Backspace", ">", 2, 0},
        {"\"abc\" Home Del", ">bc", 2, 0},
        {"\"abc\" Del", ">abc", 5, 0}, // nothing under the cursor
        {"\"abc\" Home Left", ">abc", 2, 0},
        {"\"ab\" Right \"c\"", ">ab c", 6, 0}, // Right at the end: a space
        {"\"abc\" Home Right \"X\"", ">aXc", 4, 0},
        {"\"12 345 6\" Ctrl+Left Ctrl+Left \"X\"", ">12 X45 6", 6, 0},
        {"\"12 345 6\" Home Ctrl+Right \"X\"", ">12 X45 6", 6, 0},
        {"\"12  34\" Home Ctrl+Right Ctrl+Right \"X\"", ">12  34X", 9, 0},
        {"\"12345\" Home Right Right Ctrl+End", ">12", 4, 0},
        {"\"12345\" Ins Home Ctrl+End \"9\"", ">9", 3, 0},
        {"\"123\" Esc", ">", 2, 0},
        {"\"123\" Ctrl+U", ">", 2, 0},
        {"\"12\" Ins Esc \"3\" Home \"4\"", ">4", 3, 0}, // Esc ends inserting
        {"\"1\" Tab \"2\"", ">1      2", 10, 0},         // to column 9
        {"\"12\" Home Tab", ">       12", 9, 0},         // Tab inserts
        {"\"12\" Up Down Ctrl+Home Ctrl+A PgUp Alt+X", ">12", 4, 6},
        {"\"12\" F1 F2 F10 F12 Alt+F1", ">12", 4, 0}, // F1 untrapped: ignored
    };
    for (const Case& c : cases) {
        // A new console for each case, so that screen, bell count and insert mode can't carry over
        // from the case before.
        EmulatedConsole console(AdapterConfig(), c.script);
        const Answer answer = ask(console);
        // Shows that the script was used up with the editor still waiting, so the checks below see
        // an unfinished entry.
        EXPECT_TRUE(answer.run.waitedWithoutKeys) << c.script;
        EXPECT_EQ(console.row(1), c.shown) << c.script;
        EXPECT_EQ(console.pc.cursorRow(), 0) << c.script;
        // The emulated machine counts columns from 0, the table from 1.
        EXPECT_EQ(console.pc.cursorColumn() + 1, c.cursorColumn) << c.script;
        EXPECT_EQ(console.frontEnd.beeps(), c.beeps) << c.script;
    }
}

TEST(LineEditor, EnterReturnsTheEntryAndEndsTheLine) {
    // Typing gives 12, with the 2 inserted. The first Left ends inserting, the second reaches the
    // 1, and the minus sign therefore replaces it: -2. End and 3 make -23.
    EmulatedConsole console(AdapterConfig(), "\"1\" Ins \"2\" Left Left \"-\" End \"3\" Enter");
    Answer answer;
    answer.run = console.run([&] {
        clearScreen();
        // The true ends the line, so the prompt below starts on row 2.
        printText(byteStringOf("above"), true);
        answer.value = inputInteger(byteStringOf("Number: "));
        // Checked inside the program, straight after the call, while the position is still the one
        // inputInteger left behind.
        EXPECT_EQ(consoleRow(), 3);
        EXPECT_EQ(consoleColumn(), 1);
        answer.returned = true;
    });
    ASSERT_TRUE(answer.returned);
    EXPECT_EQ(answer.value, -23);
    EXPECT_EQ(console.row(2), "Number: -23") << "prompt exactly as passed, entry after it";
    EXPECT_EQ(console.row(3), "");
    EXPECT_FALSE(console.pc.cursorVisible()) << "the cursor shows only while waiting for keys";
}

TEST(LineEditor, CursorShapeShowsOverwritingAndInserting) {
    struct Case {
        const char* script;
        uint16_t shape;
    };
    const Case cases[] = {
        {"\"1\"", kOverwriteShape},
        {"\"1\" Ins", kInsertShape},
        {"\"1\" Ins \"2\"", kInsertShape},
        // The cursor keys, Home, End and Esc end inserting; editing keys keep it.
        {"\"1\" Ins Right", kOverwriteShape},
        {"\"12\" Ins Left", kOverwriteShape},
        {"\"1\" Ins Home", kOverwriteShape},
        {"\"1\" Ins End", kOverwriteShape},
        {"\"1 2\" Ins Ctrl+Left", kOverwriteShape},
        {"\"1 2\" Home Ins Ctrl+Right", kOverwriteShape},
        {"\"12\" Home Ins Ctrl+End", kOverwriteShape},
        {"\"1\" Ins Esc", kOverwriteShape},
        {"\"12\" Ins Backspace", kInsertShape},
        {"\"12\" Home Ins Del", kInsertShape},
        {"\"1\" Ins Tab", kInsertShape},
        {"\"1\" Ins Ctrl+U", kInsertShape},
        {"\"1\" Ins Up", kInsertShape},
    };
    for (const Case& c : cases) {
        EmulatedConsole console(AdapterConfig(), c.script);
        // No script in the table presses Enter, so the prompt is still waiting and the cursor is
        // still shown when its shape is read.
        ask(console);
        EXPECT_TRUE(console.pc.cursorVisible()) << c.script;
        EXPECT_EQ(console.pc.cursorShape(), c.shape) << c.script;
    }
    // A fresh prompt starts overwriting again.
    EmulatedConsole console(AdapterConfig(), "Ins \"1\" Enter");
    Answer answer;
    answer.run = console.run([&] {
        clearScreen();
        inputInteger(byteStringOf(">"));
        EXPECT_FALSE(console.pc.cursorVisible());
        // The first prompt used up the script and was left in insert mode by Enter. This one gets
        // no keys and just waits, so the shape read after the run is its starting shape; a mode
        // kept between prompts would show up as kInsertShape.
        answer.value = inputInteger(byteStringOf(">"));
    });
    EXPECT_EQ(console.pc.cursorShape(), kOverwriteShape);
}

TEST(LineEditor, EntryHoldsAtMost255CharactersAndRunsOverRows) {
    // 256 digits: the last one is refused with the bell; inserting, Right and Tab at the limit
    // are refused too, while overwriting still works.
    const std::string digits = std::string(254, '1') + "23";
    EmulatedConsole console(
        AdapterConfig(), typedSlowly(digits) + " Home \"9\" Ins \"8\" +1 Right Ins End Right Tab");
    ask(console, "N? ");
    // The four bells: the 256th digit, the 8 inserted into a full entry, and Right and Tab at its
    // end. The 9 overwrites the first digit silently, and the first Right only moves the cursor,
    // ending insert mode.
    EXPECT_EQ(console.frontEnd.beeps(), 4);
    const std::string shown = "9" + std::string(253, '1') + "2"; // 255 characters
    // The prompt takes 3 of the 80 columns, which leaves 77 for the entry. Two full rows bring the
    // count to 237, and the last 18 characters stand on row 4.
    EXPECT_EQ(console.row(1), "N? " + shown.substr(0, 77));
    EXPECT_EQ(console.row(2), shown.substr(77, 80));
    EXPECT_EQ(console.row(3), shown.substr(157, 80));
    EXPECT_EQ(console.row(4), shown.substr(237));
    EXPECT_EQ(console.row(5), "");
}

TEST(LineEditor, LongEntryScrollsAtRowTwentyFourAndShrinksBack) {
    // 90 zeros less three Backspaces and one Del leave 86. After the 7 columns of the prompt, 73
    // fit on its row and 13 run over to the next.
    EmulatedConsole console(AdapterConfig(), typedSlowly(std::string(90, '0')) +
                                                 " Backspace Backspace Backspace Home Del Enter");
    Answer answer;
    answer.run = console.run([&] {
        clearScreen();
        // Labels every row with its own number, so that the rows found later tell how far the
        // screen has scrolled.
        for (int16_t r = 1; r <= 25; ++r) {
            locate(r, 1);
            printText(byteStringOf(("row" + std::to_string(r)).c_str()), false);
        }
        locate(24, 1);
        answer.value = inputInteger(byteStringOf("Value: "));
        answer.returned = true;
        EXPECT_EQ(consoleRow(), 24);
        EXPECT_EQ(consoleColumn(), 1);
    });
    ASSERT_TRUE(answer.returned);
    EXPECT_EQ(answer.value, 0);
    // The entry's second row scrolled everything up once, Enter once more.
    EXPECT_EQ(console.row(1), "row3");
    EXPECT_EQ(console.row(21), "row23");
    // The prompt began on row 24, over the label there, and went up with both scrolls.
    EXPECT_EQ(console.row(22), "Value: " + std::string(73, '0'));
    EXPECT_EQ(console.row(23), std::string(13, '0')) << "deleted characters leave blanks";
    EXPECT_EQ(console.row(24), "");
    EXPECT_EQ(console.row(25), "row25") << "row 25 never scrolls";
}

TEST(LineEditor, PromptThatFillsItsRowStartsTheEntryOnTheNext) {
    EmulatedConsole console(AdapterConfig(), "\"42\" Enter");
    // The temporary string lives until ask has returned, so the pointer stays valid while the
    // lambda reads it.
    Answer answer = ask(console, std::string(80, 'p').c_str());
    EXPECT_EQ(answer.value, 42);
    EXPECT_EQ(console.row(1), std::string(80, 'p'));
    EXPECT_EQ(console.row(2), "42");
    EXPECT_EQ(console.row(3), "");
}

TEST(LineEditor, EntryOnRowTwentyFiveEndsWithTheRow) {
    // Row 25 never scrolls, so an entry there cannot run over: it ends one cell before the
    // row does, where the cursor waits, and keys beyond it get the bell.
    EmulatedConsole console(AdapterConfig(), typedSlowly("123456789") + " End");
    Answer answer;
    answer.run = console.run([&] {
        clearScreen();
        // The prompt takes columns 70 to 76, which leaves 77 to 79 for digits and column 80 for
        // the waiting cursor. Three of the nine digits fit and the other six ring the bell; End
        // adds none.
        locate(25, 70);
        answer.value = inputInteger(byteStringOf("Value: "));
    });
    EXPECT_TRUE(answer.run.waitedWithoutKeys);
    EXPECT_EQ(console.row(25), std::string(69, ' ') + "Value: 123");
    EXPECT_EQ(console.frontEnd.beeps(), 6);
    EXPECT_EQ(console.pc.cursorRow(), 24);
    EXPECT_EQ(console.pc.cursorColumn(), 79);
    // Had row 25 scrolled, its text would have turned up on one of these rows.
    for (int r = 1; r <= 24; ++r) {
        EXPECT_EQ(console.row(r), "") << r;
    }
}

// An entry out of range or of the wrong type gets its own message before "Redo from start"; an
// unreadable one gets only the latter. The prompt is then repeated until an entry converts. An
// empty entry converts to 0, and -7.5 becomes -8 because halves go to the even neighbour.
TEST(LineEditor, UnreadableEntriesAreAnsweredAndAskedAgain) {
    struct Case {
        const char* script;
        // Written without trailing blanks: the prompt "N? " with nothing typed after it is
        // expected as "N?".
        std::vector<std::string> rows; // from row 1
        int16_t value;
    };
    const Case cases[] = {
        {"\"40000\" Enter \"12\" Enter",
         {"N? 40000", "", "Overflow", "Redo from start", "N? 12", ""},
         12},
        {"\"1.5%\" Enter \"-7.5\" Enter",
         {"N? 1.5%", "", "Type mismatch", "Redo from start", "N? -7.5", ""},
         -8},
        {"\"abc\" Enter \"1,2\" Enter Enter",
         {"N? abc", "", "Redo from start", "N? 1,2", "", "Redo from start", "N?", ""},
         0},
        {"\"&HFFFF\" Enter", {"N? &HFFFF", ""}, -1},
    };
    for (const Case& c : cases) {
        EmulatedConsole console(AdapterConfig(), c.script);
        const Answer answer = ask(console, "N? ");
        ASSERT_TRUE(answer.returned) << c.script;
        EXPECT_EQ(answer.value, c.value) << c.script;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(console.row(static_cast<int>(r + 1)), c.rows[r]) << c.script;
        }
        EXPECT_EQ(console.frontEnd.beeps(), 0) << c.script;
    }
}

TEST(LineEditor, BreakKeysEndTheProgramWithTheKeyPrompt) {
    // The +20 delays "x" until the break has been handled and the buffer emptied.
    for (const char* breakKey : {"Ctrl+C", "Ctrl+Break"}) {
        // Keys typed after the break are dropped with the keyboard buffer; the one later key
        // answers the key prompt.
        EmulatedConsole console(AdapterConfig(),
                                std::string("\"12\" ") + breakKey + " \"9\" +20 \"x\"");
        const Answer answer = ask(console, "N? ");
        EXPECT_FALSE(answer.returned) << breakKey;
        EXPECT_TRUE(answer.run.ended) << breakKey;
        EXPECT_FALSE(answer.run.waitedWithoutKeys) << breakKey;
        // The break mark follows the entry directly, on the same row.
        EXPECT_EQ(console.row(1), "N? 12*Break*") << breakKey;
        EXPECT_EQ(console.row(2), "Hit any key to return to system") << breakKey;
        // Had "9" survived the break, it would have answered the key prompt and "x" would have
        // been left over.
        EXPECT_EQ(console.frontEnd.keysLeft(), 0u) << breakKey;
        EXPECT_TRUE(console.pc.keyBuffer().empty()) << breakKey;
    }
}

TEST(LineEditor, BreakWhileRedirectedEndsWithoutTheKeyPrompt) {
    EmulatedConsole console(AdapterConfig(), "\"5\" Ctrl+C");
    // Must be set before ask runs the program, since the break is handled during that run.
    console.frontEnd.setRedirected(true);
    const Answer answer = ask(console, "N? ");
    EXPECT_TRUE(answer.run.ended);
    // The script holds no key after the break, so a key prompt would have been left waiting and
    // made this true.
    EXPECT_FALSE(answer.run.waitedWithoutKeys);
    EXPECT_EQ(console.row(1), "N? 5*Break*");
    EXPECT_EQ(console.frontEnd.capturedOutput().find("Hit any key"), std::string::npos);
    for (int r = 2; r <= 25; ++r) {
        EXPECT_EQ(console.row(r), "") << r;
    }
}

// Global because the trap routine is a plain function and can't capture a local. It is never
// reset, so another test using it would have to clear it first.
bool trapRan = false;
void noteTrapRun() {
    trapRan = true;
}

TEST(LineEditor, TrappedF1IsNoticedButNeverTyped) {
    EmulatedConsole console(AdapterConfig(), "\"1\" F1 \"2\" Enter");
    Answer answer;
    answer.run = console.run([&] {
        // The trap is set up before the prompt, so F1 arrives in the middle of the entry with a
        // routine already installed. The value 12 then shows that the key left nothing between the
        // digits.
        keyTrapEnable();
        keyTrapInstall(noteTrapRun);
        clearScreen();
        answer.value = inputInteger(byteStringOf(">"));
        EXPECT_FALSE(trapRan) << "the routine runs only at the next check";
        // inputInteger has only noted the key; this call runs the routine.
        checkKeyTrap();
        answer.returned = true;
    });
    ASSERT_TRUE(answer.returned);
    EXPECT_EQ(answer.value, 12);
    EXPECT_TRUE(trapRan);
    EXPECT_EQ(console.frontEnd.beeps(), 0);
}

} // namespace
