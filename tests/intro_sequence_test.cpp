// The intro as a whole on the emulated PC: which branch each adapter takes, the screens it
// leaves, the waits and what ends them, when F1 opens the colour dialogue, and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "intro.h"
#include "pc_keys.h"
#include "support/console_fixture.h"
#include "support/scratch_directory.h"
#include "textconsole.h"

using namespace screentools;
using namespace daxo;

namespace {

const char kOfferLine[] = "                  Press <F1> key to change setup colours";
const char kMonochromeLine[] = "        DAXO is now configured for monochrome application.";

AdapterConfig preset(const std::string& name) {
    AdapterConfig config;
    EXPECT_TRUE(adapterPreset(name, config)) << name;
    return config;
}

bool traceHas(const ScriptedFrontEnd& frontEnd, const std::string& line) {
    const auto& trace = frontEnd.trace();
    return std::find(trace.begin(), trace.end(), line) != trace.end();
}

int traceCount(const ScriptedFrontEnd& frontEnd, const std::string& suffix) {
    int count = 0;
    for (const std::string& line : frontEnd.trace()) {
        if (line.size() >= suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            ++count;
        }
    }
    return count;
}

std::string traceText(const ScriptedFrontEnd& frontEnd) {
    std::string text;
    for (const std::string& line : frontEnd.trace()) {
        text += line + "\n";
    }
    return text;
}

// The screen the intro leaves after the banner: rows 10-13, columns 32-50 black on white (rows
// 12 and 13 printed blinking), everything else blank in 7 on 0, the print position at row 14,
// column 1.
void expectBannerScreen(const EmulatedConsole& console) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const bool inBanner = row >= 10 && row <= 13 && column >= 32 && column <= 50;
            const uint8_t expected = !inBanner ? 0x07 : row >= 12 ? 0xF0 : 0x70;
            ASSERT_EQ(console.pc.attrAt(row, column), expected) << row << "," << column;
        }
    }
    for (int row = 1; row <= 25; ++row) {
        const std::string text = row == 11   ? std::string(31, ' ') + "   Loading  DAXO"
                                 : row == 12 ? std::string(31, ' ') + "    Please wait"
                                             : "";
        EXPECT_EQ(console.row(row), text) << "row " << row;
    }
    EXPECT_EQ(console.pc.cursorRow(), 13);
    EXPECT_EQ(console.pc.cursorColumn(), 0);
}

TEST(IntroAdapters, EachAdapterIsNamedOnRowOneAndTakesItsBranch) {
    struct Case {
        const char* preset;
        const char* name;
        bool monochrome;
    };
    const Case cases[] = {
        {"mda", "MDPA", true},        {"cga", "CGA", false},
        {"ega", "ColorEGA", false},   {"ega-mono", "MonoEGA", false},
        {"vga", "ColorVGA", false},   {"vga-mono", "MonoVGA", false},
        {"mcga", "ColorMCGA", false}, {"mcga-mono", "MonoMCGA", false},
        {"none", "Unknown", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        ScratchDirectory scratch;
        EmulatedConsole console(preset(c.preset));
        // Row 2 shows which branch was taken; look just before the wait ends.
        console.frontEnd.setSnapshotTicks({1});
        const RunResult result = console.run(daxoIntro);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.status, 0);
        ASSERT_EQ(console.frontEnd.snapshots().size(), 1u);
        EmulatedPc shown(console.pc.config());
        for (int i = 0; i < 4000; ++i) {
            shown.poke(shown.textSegment(), static_cast<uint16_t>(i),
                       console.frontEnd.snapshots()[0].second[i]);
        }
        std::string row1 = shown.rowBytes(1);
        row1.erase(row1.find_last_not_of(' ') + 1);
        EXPECT_EQ(row1, std::string(18, ' ') + c.name + " video card detected");
        std::string row2 = shown.rowBytes(2), row3 = shown.rowBytes(3);
        row2.erase(row2.find_last_not_of(' ') + 1);
        row3.erase(row3.find_last_not_of(' ') + 1);
        if (c.monochrome) {
            EXPECT_EQ(row2, "");
            EXPECT_EQ(row3, kMonochromeLine);
            EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,0,0\r\n");
            EXPECT_TRUE(traceHas(console.frontEnd, "0 wait 55 ticks"));
            EXPECT_TRUE(traceHas(console.frontEnd, "55 wait timed out after 55 ticks"));
        } else {
            EXPECT_EQ(row2, kOfferLine);
            EXPECT_EQ(row3, "");
            EXPECT_EQ(scratch.entries(), std::set<std::string>{});
            EXPECT_TRUE(traceHas(console.frontEnd, "0 wait 73 ticks"));
            EXPECT_TRUE(traceHas(console.frontEnd, "73 wait timed out after 73 ticks"));
        }
        expectBannerScreen(console);
    }
}

TEST(IntroAdapters, RawBiosAnswersDecideTheBranchByNameAlone) {
    // A display combination code of 1 is a monochrome adapter; the equipment list's 11b is one
    // too when nothing else answers. A monochrome VGA still gets the colour offer.
    struct Case {
        AdapterConfig config;
        const char* name;
    };
    AdapterConfig dccMono = preset("vga");
    dccMono.displayCombinationCode = 0x01;
    dccMono.videoMode = 7;
    AdapterConfig equipmentMono = preset("none");
    equipmentMono.equipment = 0x0030;
    AdapterConfig oddCode = preset("vga");
    oddCode.displayCombinationCode = 0x42;
    for (const Case& c :
         {Case{dccMono, "MDPA"}, Case{equipmentMono, "MDPA"}, Case{oddCode, "CGA"}}) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        EmulatedConsole console(c.config);
        const RunResult result = console.run(daxoIntro);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(byteStringEqualsText(cardName, c.name), true);
        const bool monochrome = std::string(c.name) == "MDPA";
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), monochrome ? "7,0,0\r\n" : "<missing>");
    }
}

TEST(IntroColourBranch, WithoutKeysTheOfferLastsSeventyThreeTicksAndNoFileIsWritten) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", "15,1,0\r\n");
    EmulatedConsole console(preset("cga"));
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(traceText(console.frontEnd),
              "0 wait 73 ticks\n73 wait timed out after 73 ticks\n73 end, status 0\n");
    expectBannerScreen(console);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "15,1,0\r\n");
    // A CGA can show a border colour: the blinking part of the banner sets it yellow.
    EXPECT_EQ(console.pc.borderColour(), 14);
}

TEST(IntroColourBranch, BorderStaysOnAVga) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("vga"));
    ASSERT_TRUE(console.run(daxoIntro).ended);
    EXPECT_EQ(console.pc.borderColour(), 0);
}

TEST(IntroColourBranch, FOneDuringTheOfferOpensTheDialogueAndStoresItsAnswers) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("vga"), "@20 F1 +5 \"7\" Enter +3 \"1\" Enter");
    console.frontEnd.setSnapshotTicks({28});
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), std::string("\x37\x2C\x31\x2C\x30\x0D\x0A"));
    EXPECT_EQ(traceText(console.frontEnd), "0 wait 73 ticks\n"
                                           "20 wait ended by F1 after 20 ticks\n"
                                           "20 F1 routine starts\n"
                                           "28 file written: 37 2C 31 2C 30 0D 0A\n"
                                           "28 F1 routine returns\n"
                                           "28 end, status 0\n");
    // At tick 28 the dialogue waits for the background colour.
    const auto& page = console.frontEnd.snapshots().at(0).second;
    auto rowOf = [&](int row) {
        std::string text;
        for (int c = 0; c < 80; ++c) {
            text += static_cast<char>(page[((row - 1) * 80 + c) * 2]);
        }
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(rowOf(1), "                              DAXO  Setup  Colours");
    EXPECT_EQ(rowOf(12), "    Please select Foreground (text) colour (0-15): 7");
    EXPECT_EQ(rowOf(13), "    Please select Background colour (0-7):");
    expectBannerScreen(console);
    EXPECT_TRUE(console.pc.keyBuffer().empty());
}

TEST(IntroColourBranch, FOnePressedAgainOrHeldInsideTheDialogueRunsItTwice) {
    const KeyEvent f1 = {1, kScanF1, 0};
    struct Case {
        const char* label;
        std::vector<TimedKeyEvent> f1Events;
    };
    const Case cases[] = {
        {"pressed twice", {{10, f1}, {10, releaseOf(f1)}, {14, f1}, {14, releaseOf(f1)}}},
        // Held: the keyboard repeats the press while the dialogue is on the screen.
        {"held", {{10, f1}, {12, f1}, {13, f1}, {14, f1}, {16, releaseOf(f1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory scratch;
        EmulatedConsole console(preset("vga"),
                                "@20 \"7\" Enter \"1\" Enter @30 \"15\" Enter \"2\" Enter");
        console.frontEnd.addKeys(c.f1Events);
        const RunResult result = console.run(daxoIntro);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(traceCount(console.frontEnd, " F1 routine starts"), 2);
        EXPECT_TRUE(traceHas(console.frontEnd, "20 file written: 37 2C 31 2C 30 0D 0A"));
        EXPECT_TRUE(traceHas(console.frontEnd, "30 file written: 31 35 2C 32 2C 30 0D 0A"));
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), "15,2,0\r\n");
        expectBannerScreen(console);
    }
}

TEST(IntroColourBranch, CharacterKeyEndsTheOfferAndStaysInTheKeyboardBuffer) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("vga"), "@30 \"x\"");
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    EXPECT_TRUE(traceHas(console.frontEnd, "30 wait ended by key after 30 ticks"));
    EXPECT_EQ(traceCount(console.frontEnd, " F1 routine starts"), 0);
    ASSERT_EQ(console.pc.keyBuffer().size(), 1u);
    EXPECT_EQ(console.pc.keyBuffer().front(), 0x2D78);
    expectBannerScreen(console);
    EXPECT_EQ(scratch.entries(), std::set<std::string>{});
}

TEST(IntroColourBranch, FOneBeforeTheOfferIsAnOrdinaryKey) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("vga"), "@0 F1");
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    // It neither ends the later wait nor opens the dialogue, and it stays buffered.
    EXPECT_TRUE(traceHas(console.frontEnd, "73 wait timed out after 73 ticks"));
    EXPECT_EQ(traceCount(console.frontEnd, " F1 routine starts"), 0);
    ASSERT_EQ(console.pc.keyBuffer().size(), 1u);
    EXPECT_EQ(console.pc.keyBuffer().front(), 0x3B00);
    EXPECT_EQ(scratch.entries(), std::set<std::string>{});
}

TEST(IntroColourBranch, KeysTypedAheadGoToTheFirstPromptButNotTheEarlyFOne) {
    ScratchDirectory scratch;
    // "7" Enter and an ordinary F1 typed before the offer, then F1 during it.
    EmulatedConsole console(preset("vga"), "@0 F1 \"7\" Enter @10 F1 @15 \"1\" Enter");
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    EXPECT_TRUE(traceHas(console.frontEnd, "10 wait ended by F1 after 10 ticks"));
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
    EXPECT_EQ(console.frontEnd.beeps(), 0);
    EXPECT_TRUE(console.pc.keyBuffer().empty());
}

// A scripted front end that presses F1 once, the first time the console looks for keys while
// `when` holds: a key at a chosen point between two steps of the intro.
class PressWhen : public ScriptedFrontEnd {
  public:
    PressWhen(std::function<bool(EmulatedPc&)> when, const std::string& script)
        : ScriptedFrontEnd(keyScript(script)), when_(std::move(when)) {}
    void poll(EmulatedPc& pc) override {
        if (!pressed_ && when_(pc)) {
            pressed_ = true;
            pc.pushKeyEvent({1, kScanF1, 0});
            pc.pushKeyEvent({0, kScanF1, 0});
        }
        ScriptedFrontEnd::poll(pc);
    }
    bool pressed() const { return pressed_; }

  private:
    std::function<bool(EmulatedPc&)> when_;
    bool pressed_ = false;
};

TEST(IntroColourBranch, FOneAfterTrapOnButBeforeTheWaitDoesNotShortenIt) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("vga"));
    PressWhen frontEnd(
        [](EmulatedPc& pc) { return pc.rowBytes(2).find("Press <F1>") != std::string::npos; },
        "@90 \"7\" Enter \"1\" Enter");
    hostMachineAttach(&console.pc, &frontEnd);
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    ASSERT_TRUE(frontEnd.pressed());
    EXPECT_TRUE(traceHas(frontEnd, "73 wait timed out after 73 ticks"));
    EXPECT_TRUE(traceHas(frontEnd, "73 F1 routine starts"));
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
}

TEST(IntroBanner, FOneWhileTheBannerIsDrawnRunsTheDialogueUnderTheRestOfIt) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("vga"));
    // After the locate of "Please wait" and before its print.
    PressWhen frontEnd([](EmulatedPc&) { return consoleRow() == 12 && consoleColumn() == 32; },
                       "@80 \"7\" Enter \"1\" Enter");
    hostMachineAttach(&console.pc, &frontEnd);
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    ASSERT_TRUE(frontEnd.pressed());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
    // The dialogue cleared the screen in blinking black on white; the print moved to where the
    // dialogue left the cursor, the last banner row went to its place over the prompt.
    EXPECT_EQ(console.row(1), "                              DAXO  Setup  Colours");
    EXPECT_EQ(console.row(12), "    Please select Foreground (text) colour (0-15): 7");
    EXPECT_EQ(console.row(13), "    Please select Background co");
    EXPECT_EQ(console.row(15), "    Please wait");
    EXPECT_EQ(console.row(10), "");
    EXPECT_EQ(console.row(11), "");
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(console.pc.attrAt(row, column), 0xF0) << row << "," << column;
        }
    }
    EXPECT_EQ(console.pc.cursorRow(), 13);
    EXPECT_EQ(console.pc.cursorColumn(), 0);
}

TEST(IntroMonochrome, WritesWhiteOnBlackAndWaitsFiftyFiveTicks) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", "15,1,0\r\n");
    EmulatedConsole console(preset("mda"));
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), std::string("\x37\x2C\x30\x2C\x30\x0D\x0A"));
    EXPECT_EQ(traceText(console.frontEnd), "0 file written: 37 2C 30 2C 30 0D 0A\n"
                                           "0 wait 55 ticks\n"
                                           "55 wait timed out after 55 ticks\n"
                                           "55 end, status 0\n");
    EXPECT_EQ(console.pc.textSegment(), kMonoTextSegment);
    expectBannerScreen(console);
}

TEST(IntroMonochrome, FOneEndsTheWaitAndOpensNothing) {
    ScratchDirectory scratch;
    EmulatedConsole console(preset("mda"), "@10 F1 @20 \"7\" Enter \"1\" Enter");
    const RunResult result = console.run(daxoIntro);
    ASSERT_TRUE(result.ended);
    EXPECT_TRUE(traceHas(console.frontEnd, "10 wait ended by key after 10 ticks"));
    EXPECT_EQ(traceCount(console.frontEnd, " F1 routine starts"), 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,0,0\r\n");
    ASSERT_FALSE(console.pc.keyBuffer().empty());
    EXPECT_EQ(console.pc.keyBuffer().front(), 0x3B00);
}

} // namespace
