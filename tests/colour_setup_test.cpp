// The colour setup dialogue on its own: its screen, the range rules answered by the bell, the
// background-only repeat, scrolling once prompts reach row 24, and the file it writes.
#include <gtest/gtest.h>

#include "intro.h"
#include "support/console_fixture.h"
#include "support/scratch_directory.h"
#include "textconsole.h"

using namespace screentools;
using namespace daxo;

namespace {

const std::string kForegroundPrompt = "    Please select Foreground (text) colour (0-15):";
const std::string kBackgroundPrompt = "    Please select Background colour (0-7):";

const char* const kColourTable[] = {
    "      0=Black        4=Red         8=Grey              12=Light Red",
    "      1=Blue         5=Magenta     9=Light Blue        13=Light Magenta",
    "      2=Green        6=Brown      10=Light Green       14=Yellow",
    "      3=Cyan         7=White      11=Light Cyan        15=Bright White ",
};

// Runs the dialogue once with these keys, then ends the program.
ProgramOutcome runDialogue(EmulatedConsole& console) {
    return console.run([] {
        ColourSetup();
        programEnd();
    });
}

TEST(ColourSetupScreen, RecommendedAnswersGiveTheDocumentedScreenAndFile) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", "15,1,0\r\n");
    EmulatedConsole console(AdapterConfig(), "@1 \"7\" Enter \"1\" Enter");
    const ProgramOutcome result = runDialogue(console);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);

    EXPECT_EQ(console.row(1), "                              DAXO  Setup  Colours");
    EXPECT_EQ(console.row(2), "");
    for (int i = 0; i < 4; ++i) {
        // Trailing blanks are dropped by row(); the full row keeps the table's last space.
        EXPECT_EQ(console.pc.rowBytes(3 + i).substr(0, std::string(kColourTable[i]).size()),
                  kColourTable[i]);
        for (int column : {8, 23, 37, 58}) {
            EXPECT_EQ(console.pc.charAt(3 + i, column), '=') << "row " << 3 + i;
        }
    }
    EXPECT_EQ(console.row(7), "");
    EXPECT_EQ(console.row(8), "      Recommended:  Foreground = 7 (white)");
    EXPECT_EQ(console.row(9), "                    Background = 1 (blue)");
    EXPECT_EQ(console.pc.rowBytes(8).find("Foreground"), 20u);
    EXPECT_EQ(console.pc.rowBytes(9).find("Background"), 20u);
    EXPECT_EQ(console.row(10), "");
    EXPECT_EQ(console.row(11), "");
    EXPECT_EQ(console.row(12), kForegroundPrompt + " 7");
    EXPECT_EQ(console.row(13), kBackgroundPrompt + " 1");
    EXPECT_EQ(console.row(14), "");
    EXPECT_EQ(console.pc.cursorRow(), 14);
    EXPECT_EQ(console.pc.cursorColumn(), 0);
    // Typing starts in column 52 of the first prompt (seen while it waits, before any key).
    EXPECT_EQ(console.pc.charAt(12, 52), '7');

    EXPECT_EQ(foreground, 7);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(console.frontEnd.beeps(), 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), std::string("\x37\x2C\x31\x2C\x30\x0D\x0A"));
    // The dialogue draws in the console's colours and leaves them as they are.
    EXPECT_EQ(console.pc.attrAt(1, 40), 0x07);
    EXPECT_EQ(consoleAttribute(), 0x07);
}

TEST(ColourSetupAnswers, RangeRulesAndTheBell) {
    struct Case {
        const char* keys; // entries, each followed by Enter
        int16_t foreground, background;
        int beeps;
        int foregroundPrompts, backgroundPrompts;
    };
    const Case cases[] = {
        // Empty entries read as 0: black text, then a black background that equals it.
        {"\"\" Enter \"\" Enter \"1\" Enter", 0, 1, 1, 1, 2},
        {"\"15\" Enter \"7\" Enter", 15, 7, 0, 1, 1},
        {"\"16\" Enter \"-1\" Enter \"15\" Enter \"0\" Enter", 15, 0, 2, 3, 1},
        {"\"7\" Enter \"7\" Enter \"8\" Enter \"-1\" Enter \"1\" Enter", 7, 1, 3, 1, 4},
        // Fractions are rounded by the number prompt, halves to the even neighbour.
        {"\"7.5\" Enter \"1\" Enter", 8, 1, 0, 1, 1},
        {"\"15.5\" Enter \"14.5\" Enter \"2\" Enter", 14, 2, 1, 2, 1},
        // Same colours: only the background is asked again.
        {"\"4\" Enter \"4\" Enter \"5\" Enter", 4, 5, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScratchDirectory scratch;
        EmulatedConsole console(AdapterConfig(), std::string("@1 ") + c.keys);
        const ProgramOutcome result = runDialogue(console);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(foreground, c.foreground);
        EXPECT_EQ(background, c.background);
        EXPECT_EQ(console.frontEnd.beeps(), c.beeps);
        int foregroundPrompts = 0, backgroundPrompts = 0;
        for (int row = 1; row <= 24; ++row) {
            foregroundPrompts += console.row(row).rfind(kForegroundPrompt, 0) == 0;
            backgroundPrompts += console.row(row).rfind(kBackgroundPrompt, 0) == 0;
        }
        EXPECT_EQ(foregroundPrompts, c.foregroundPrompts);
        EXPECT_EQ(backgroundPrompts, c.backgroundPrompts);
        EXPECT_EQ(fileContents("CFGDAXO.DAT"),
                  std::to_string(c.foreground) + "," + std::to_string(c.background) + ",0\r\n");
    }
}

TEST(ColourSetupAnswers, UnreadableEntriesAreAnsweredByThePromptNotTheBell) {
    ScratchDirectory scratch;
    EmulatedConsole console(AdapterConfig(), "@1 \"abc\" Enter \"40000\" Enter \"7\" Enter \"1\" "
                                             "Enter");
    ASSERT_TRUE(runDialogue(console).ended);
    EXPECT_EQ(console.frontEnd.beeps(), 0);
    EXPECT_EQ(console.row(12), kForegroundPrompt + " abc");
    EXPECT_EQ(console.row(13), "");
    EXPECT_EQ(console.row(14), "Redo from start");
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
}

TEST(ColourSetupScreen, PromptsReachingRowTwentyFourScrollTheScreen) {
    ScratchDirectory scratch;
    // Fifteen rejected text colours, one a tick, then a valid pair.
    std::string keys;
    for (int i = 0; i < 15; ++i) {
        keys += "@" + std::to_string(10 + i) + " \"16\" Enter ";
    }
    keys += "@30 \"7\" Enter \"1\" Enter";
    EmulatedConsole console(AdapterConfig(), keys);
    // At tick 22 the thirteenth prompt waits on row 24; at tick 24 the fifteenth is there too.
    console.frontEnd.setSnapshotTicks({22, 24});
    ASSERT_TRUE(runDialogue(console).ended);
    EXPECT_EQ(console.frontEnd.beeps(), 15);

    const auto& atTwelfth = console.frontEnd.snapshots().at(0).second;
    EXPECT_EQ(snapshotRow(atTwelfth, 1), "                              DAXO  Setup  Colours");
    EXPECT_EQ(snapshotRow(atTwelfth, 23), kForegroundPrompt + " 16");
    EXPECT_EQ(snapshotRow(atTwelfth, 24), kForegroundPrompt);
    const auto& atFifteenth = console.frontEnd.snapshots().at(1).second;
    // Two line ends on row 24 so far: the title and the empty row below it are gone.
    EXPECT_EQ(snapshotRow(atFifteenth, 1), kColourTable[0]);
    EXPECT_EQ(snapshotRow(atFifteenth, 24), kForegroundPrompt);
    EXPECT_EQ(snapshotRow(atFifteenth, 25), "");

    // In the end: 29 line ends in all, so rows 1-23 hold lines 7 to 29 and row 24 is blank.
    EXPECT_EQ(console.row(1), "");
    EXPECT_EQ(console.row(2), "      Recommended:  Foreground = 7 (white)");
    for (int row = 6; row <= 20; ++row) {
        EXPECT_EQ(console.row(row), kForegroundPrompt + " 16") << "row " << row;
    }
    EXPECT_EQ(console.row(21), kForegroundPrompt + " 7");
    EXPECT_EQ(console.row(22), kBackgroundPrompt + " 1");
    EXPECT_EQ(console.row(23), "");
    EXPECT_EQ(console.row(24), "");
    EXPECT_EQ(console.pc.cursorRow(), 23);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
}

TEST(ColourSetupAnswers, BreakAtAPromptWritesNoFile) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", "15,1,0\r\n");
    EmulatedConsole console(AdapterConfig(), "@1 \"7\" Enter \"3\" Ctrl+C @100 Space");
    const ProgramOutcome result = runDialogue(console);
    ASSERT_TRUE(result.ended);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(console.row(13), kBackgroundPrompt + " 3*Break*");
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "15,1,0\r\n");
    EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
}

} // namespace
