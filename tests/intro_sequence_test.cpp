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

// One run of the intro, in a scratch directory of its own (entered before the console starts,
// left after it is gone), on an adapter preset or configuration with a key script.
struct IntroRun {
    explicit IntroRun(const std::string& adapter, const std::string& script = "")
        : console(preset(adapter), script) {}
    explicit IntroRun(const AdapterConfig& config) : console(config) {}

    // Runs the intro; a run that does not come to its end fails the test.
    const ProgramOutcome& run() {
        result = console.run(daxoIntro);
        EXPECT_TRUE(result.ended) << "the intro did not end";
        return result;
    }
    // The same with another front end of the test's own on the run's PC.
    const ProgramOutcome& runWith(FrontEnd& frontEnd) {
        ProgramRunner runner(console.pc, frontEnd);
        result = runner.run("DAXOINTR", daxoIntro, BodyReturn::kLeavesRunning);
        EXPECT_TRUE(result.ended) << "the intro did not end";
        return result;
    }
    ScriptedFrontEnd& frontEnd() { return console.frontEnd; }
    EmulatedPc& pc() { return console.pc; }

    ScratchDirectory scratch;
    EmulatedConsole console;
    ProgramOutcome result;
};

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
        IntroRun intro(c.preset);
        // Row 2 shows which branch was taken; look just before the wait ends.
        intro.frontEnd().setSnapshotTicks({1});
        EXPECT_EQ(intro.run().status, 0);
        ASSERT_EQ(intro.frontEnd().snapshots().size(), 1u);
        const auto& page = intro.frontEnd().snapshots()[0].second;
        EXPECT_EQ(snapshotRow(page, 1), std::string(18, ' ') + c.name + " video card detected");
        if (c.monochrome) {
            EXPECT_EQ(snapshotRow(page, 2), "");
            EXPECT_EQ(snapshotRow(page, 3), kMonochromeLine);
            EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,0,0\r\n");
            EXPECT_TRUE(traceHas(intro.frontEnd(), "0 wait 55 ticks"));
            EXPECT_TRUE(traceHas(intro.frontEnd(), "55 wait timed out after 55 ticks"));
        } else {
            EXPECT_EQ(snapshotRow(page, 2), kOfferLine);
            EXPECT_EQ(snapshotRow(page, 3), "");
            EXPECT_EQ(intro.scratch.entries(), std::set<std::string>{});
            EXPECT_TRUE(traceHas(intro.frontEnd(), "0 wait 73 ticks"));
            EXPECT_TRUE(traceHas(intro.frontEnd(), "73 wait timed out after 73 ticks"));
        }
        expectBannerScreen(intro.console);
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
        IntroRun intro(c.config);
        ASSERT_TRUE(intro.run().ended);
        EXPECT_EQ(byteStringEqualsText(cardName, c.name), true);
        const bool monochrome = std::string(c.name) == "MDPA";
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), monochrome ? "7,0,0\r\n" : "<missing>");
    }
}

TEST(IntroColourBranch, WithoutKeysTheOfferLastsSeventyThreeTicksAndNoFileIsWritten) {
    IntroRun intro("cga");
    writeFileContents("CFGDAXO.DAT", "15,1,0\r\n");
    ASSERT_TRUE(intro.run().ended);
    EXPECT_EQ(intro.result.status, 0);
    EXPECT_EQ(traceText(intro.frontEnd()),
              "0 wait 73 ticks\n73 wait timed out after 73 ticks\n73 end, status 0\n");
    expectBannerScreen(intro.console);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "15,1,0\r\n");
    // A CGA can show a border colour: the blinking part of the banner sets it yellow.
    EXPECT_EQ(intro.pc().borderColour(), 14);
}

TEST(IntroColourBranch, BorderStaysOnAVga) {
    IntroRun intro("vga");
    ASSERT_TRUE(intro.run().ended);
    EXPECT_EQ(intro.pc().borderColour(), 0);
}

TEST(IntroColourBranch, FOneDuringTheOfferOpensTheDialogueAndStoresItsAnswers) {
    IntroRun intro("vga", "@20 F1 +5 \"7\" Enter +3 \"1\" Enter");
    intro.frontEnd().setSnapshotTicks({28});
    ASSERT_TRUE(intro.run().ended);
    EXPECT_EQ(intro.result.status, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), std::string("\x37\x2C\x31\x2C\x30\x0D\x0A"));
    EXPECT_EQ(traceText(intro.frontEnd()), "0 wait 73 ticks\n"
                                           "20 wait ended by F1 after 20 ticks\n"
                                           "20 F1 routine starts\n"
                                           "28 file written: 37 2C 31 2C 30 0D 0A\n"
                                           "28 F1 routine returns\n"
                                           "28 end, status 0\n");
    // At tick 28 the dialogue waits for the background colour.
    const auto& page = intro.frontEnd().snapshots().at(0).second;
    EXPECT_EQ(snapshotRow(page, 1), "                              DAXO  Setup  Colours");
    EXPECT_EQ(snapshotRow(page, 12), "    Please select Foreground (text) colour (0-15): 7");
    EXPECT_EQ(snapshotRow(page, 13), "    Please select Background colour (0-7):");
    expectBannerScreen(intro.console);
    EXPECT_TRUE(intro.pc().keyBuffer().empty());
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
        IntroRun intro("vga", "@20 \"7\" Enter \"1\" Enter @30 \"15\" Enter \"2\" Enter");
        intro.frontEnd().addKeys(c.f1Events);
        ASSERT_TRUE(intro.run().ended);
        EXPECT_EQ(traceCount(intro.frontEnd(), " F1 routine starts"), 2);
        EXPECT_TRUE(traceHas(intro.frontEnd(), "20 file written: 37 2C 31 2C 30 0D 0A"));
        EXPECT_TRUE(traceHas(intro.frontEnd(), "30 file written: 31 35 2C 32 2C 30 0D 0A"));
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), "15,2,0\r\n");
        expectBannerScreen(intro.console);
    }
}

TEST(IntroColourBranch, CharacterKeyEndsTheOfferAndStaysInTheKeyboardBuffer) {
    IntroRun intro("vga", "@30 \"x\"");
    ASSERT_TRUE(intro.run().ended);
    EXPECT_TRUE(traceHas(intro.frontEnd(), "30 wait ended by key after 30 ticks"));
    EXPECT_EQ(traceCount(intro.frontEnd(), " F1 routine starts"), 0);
    ASSERT_EQ(intro.pc().keyBuffer().size(), 1u);
    EXPECT_EQ(intro.pc().keyBuffer().front(), 0x2D78);
    expectBannerScreen(intro.console);
    EXPECT_EQ(intro.scratch.entries(), std::set<std::string>{});
}

TEST(IntroColourBranch, FOneBeforeTheOfferIsAnOrdinaryKey) {
    IntroRun intro("vga", "@0 F1");
    ASSERT_TRUE(intro.run().ended);
    // It neither ends the later wait nor opens the dialogue, and it stays buffered.
    EXPECT_TRUE(traceHas(intro.frontEnd(), "73 wait timed out after 73 ticks"));
    EXPECT_EQ(traceCount(intro.frontEnd(), " F1 routine starts"), 0);
    ASSERT_EQ(intro.pc().keyBuffer().size(), 1u);
    EXPECT_EQ(intro.pc().keyBuffer().front(), 0x3B00);
    EXPECT_EQ(intro.scratch.entries(), std::set<std::string>{});
}

TEST(IntroColourBranch, KeysTypedAheadGoToTheFirstPromptButNotTheEarlyFOne) {
    // "7" Enter and an ordinary F1 typed before the offer, then F1 during it.
    IntroRun intro("vga", "@0 F1 \"7\" Enter @10 F1 @15 \"1\" Enter");
    ASSERT_TRUE(intro.run().ended);
    EXPECT_TRUE(traceHas(intro.frontEnd(), "10 wait ended by F1 after 10 ticks"));
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
    EXPECT_EQ(intro.frontEnd().beeps(), 0);
    EXPECT_TRUE(intro.pc().keyBuffer().empty());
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
    IntroRun intro("vga");
    PressWhen frontEnd(
        [](EmulatedPc& pc) { return pc.rowBytes(2).find("Press <F1>") != std::string::npos; },
        "@90 \"7\" Enter \"1\" Enter");
    ASSERT_TRUE(intro.runWith(frontEnd).ended);
    ASSERT_TRUE(frontEnd.pressed());
    EXPECT_TRUE(traceHas(frontEnd, "73 wait timed out after 73 ticks"));
    EXPECT_TRUE(traceHas(frontEnd, "73 F1 routine starts"));
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
}

TEST(IntroBanner, FOneWhileTheBannerIsDrawnRunsTheDialogueUnderTheRestOfIt) {
    IntroRun intro("vga");
    // After the locate of "Please wait" and before its print.
    PressWhen frontEnd([](EmulatedPc&) { return consoleRow() == 12 && consoleColumn() == 32; },
                       "@80 \"7\" Enter \"1\" Enter");
    ASSERT_TRUE(intro.runWith(frontEnd).ended);
    ASSERT_TRUE(frontEnd.pressed());
    EXPECT_EQ(intro.result.status, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,1,0\r\n");
    // The dialogue cleared the screen in blinking black on white; the print moved to where the
    // dialogue left the cursor, the last banner row went to its place over the prompt.
    EXPECT_EQ(intro.console.row(1), "                              DAXO  Setup  Colours");
    EXPECT_EQ(intro.console.row(12), "    Please select Foreground (text) colour (0-15): 7");
    EXPECT_EQ(intro.console.row(13), "    Please select Background co");
    EXPECT_EQ(intro.console.row(15), "    Please wait");
    EXPECT_EQ(intro.console.row(10), "");
    EXPECT_EQ(intro.console.row(11), "");
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(intro.pc().attrAt(row, column), 0xF0) << row << "," << column;
        }
    }
    EXPECT_EQ(intro.pc().cursorRow(), 13);
    EXPECT_EQ(intro.pc().cursorColumn(), 0);
}

TEST(IntroMonochrome, WritesWhiteOnBlackAndWaitsFiftyFiveTicks) {
    IntroRun intro("mda");
    writeFileContents("CFGDAXO.DAT", "15,1,0\r\n");
    ASSERT_TRUE(intro.run().ended);
    EXPECT_EQ(intro.result.status, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), std::string("\x37\x2C\x30\x2C\x30\x0D\x0A"));
    EXPECT_EQ(traceText(intro.frontEnd()), "0 file written: 37 2C 30 2C 30 0D 0A\n"
                                           "0 wait 55 ticks\n"
                                           "55 wait timed out after 55 ticks\n"
                                           "55 end, status 0\n");
    EXPECT_EQ(intro.pc().textSegment(), kMonoTextSegment);
    expectBannerScreen(intro.console);
}

TEST(IntroMonochrome, FOneEndsTheWaitAndOpensNothing) {
    IntroRun intro("mda", "@10 F1 @20 \"7\" Enter \"1\" Enter");
    ASSERT_TRUE(intro.run().ended);
    EXPECT_TRUE(traceHas(intro.frontEnd(), "10 wait ended by key after 10 ticks"));
    EXPECT_EQ(traceCount(intro.frontEnd(), " F1 routine starts"), 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,0,0\r\n");
    ASSERT_FALSE(intro.pc().keyBuffer().empty());
    EXPECT_EQ(intro.pc().keyBuffer().front(), 0x3B00);
}

} // namespace
