/*
 * Checks the video adapter detection on emulated PCs whose BIOS answers are set for each case: the
 * name found, the snow flag and the interrupts spent. Three small builders make a PC that answers
 * at the first, second or third probe, and a table pairs such PCs with their results. The
 * detection takes no arguments, so each test constructs a ProgramRunner on its PC before calling
 * it. cgaSnowFlag outlives a single PC and carries over between tests. The preset tests send named
 * configurations through the same detection.
 */
#include <gtest/gtest.h>

#include <string>

#include "adapter_detection.h"
#include "adapter_presets.h"
#include "support/console_fixture.h"

using namespace screentools;

namespace {

// Takes the counted length rather than stopping at a zero byte, so a stray byte at the end of a
// name fails the comparison.
std::string text(const ByteString& s) {
    return std::string(reinterpret_cast<const char*>(s.bytes), s.length);
}

struct DetectionCase {
    const char* label;
    AdapterConfig config;
    const char* name;
    int calls; // BIOS calls made by one detection
    // Expected both as the return value of IsSnowyCga and in cgaSnowFlag; 1 in exactly the rows
    // named CGA.
    int16_t snowy;
};

// The first probe answers here, so detection stops after one call, even for codes without an
// adapter of their own, which give CGA.
AdapterConfig dcc(uint8_t code, uint8_t high = 0) {
    AdapterConfig c;
    c.displayCombinationSupported = true;
    c.displayCombinationCode = code;
    c.displayCombinationHigh = high;
    return c;
}

// The first probe fails and the second answers, hence two calls. A high byte of 1 in BX means
// monochrome: 0103h gives MonoEGA, 0003h ColorEGA.
AdapterConfig ega(uint16_t bx) {
    AdapterConfig c;
    c.displayCombinationSupported = false;
    c.egaAnswers = true;
    c.egaBx = bx;
    return c;
}

// Both earlier probes fail, leaving bits 4-5 of the equipment word to decide: FFCFh has every
// other bit set but these two clear, so it gives Unknown.
AdapterConfig equipment(uint16_t ax) {
    AdapterConfig c;
    c.displayCombinationSupported = false;
    c.egaAnswers = false;
    c.equipment = ax;
    return c;
}

const DetectionCase kCases[] = {
    {"dcc 1", dcc(0x01), "MDPA", 1, 0},
    {"dcc 2", dcc(0x02), "CGA", 1, 1},
    {"dcc 4", dcc(0x04), "ColorEGA", 1, 0},
    {"dcc 5", dcc(0x05), "MonoEGA", 1, 0},
    {"dcc 7", dcc(0x07), "MonoVGA", 1, 0},
    {"dcc 8", dcc(0x08), "ColorVGA", 1, 0},
    {"dcc 0Bh", dcc(0x0B), "MonoMCGA", 1, 0},
    {"dcc 0Ah", dcc(0x0A), "ColorMCGA", 1, 0},
    {"dcc 0Ch", dcc(0x0C), "ColorMCGA", 1, 0},
    {"dcc 0 (no display)", dcc(0x00), "CGA", 1, 1},
    {"dcc 3", dcc(0x03), "CGA", 1, 1},
    {"dcc 6", dcc(0x06), "CGA", 1, 1},
    {"dcc 9", dcc(0x09), "CGA", 1, 1},
    {"dcc 0Dh", dcc(0x0D), "CGA", 1, 1},
    {"dcc FFh", dcc(0xFF), "CGA", 1, 1},
    {"dcc 8 with AH non-zero", dcc(0x08, 0x12), "ColorVGA", 1, 0},
    {"EGA bx 0003h", ega(0x0003), "ColorEGA", 2, 0},
    {"EGA bx 0103h", ega(0x0103), "MonoEGA", 2, 0},
    {"EGA bx 0110h is not 0010h", ega(0x0110), "MonoEGA", 2, 0},
    {"EGA bx 0000h", ega(0x0000), "ColorEGA", 2, 0},
    {"equipment 11b", equipment(0x0030), "MDPA", 3, 0},
    {"equipment 10b", equipment(0x0020), "CGA", 3, 1},
    {"equipment 01b", equipment(0x0010), "CGA", 3, 1},
    {"equipment 00b", equipment(0x0000), "Unknown", 3, 0},
    {"equipment bits outside 4-5 ignored", equipment(0xFFCF), "Unknown", 3, 0},
};

TEST(VideoCardName, EveryAnswerOfTheBiosGivesItsNameWithinThreeCalls) {
    for (const DetectionCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EmulatedPc pc(c.config);
        ScriptedFrontEnd frontEnd;
        ProgramRunner attached(pc, frontEnd);
        EXPECT_EQ(text(VideoCardName()), c.name);
        EXPECT_EQ(static_cast<int>(pc.interruptLog().size()), c.calls);
        // Emptied so that the second count covers IsSnowyCga alone.
        pc.clearInterruptLog();
        EXPECT_EQ(IsSnowyCga(), c.snowy);
        EXPECT_EQ(cgaSnowFlag, c.snowy);
        EXPECT_EQ(static_cast<int>(pc.interruptLog().size()), c.calls)
            << "IsSnowyCga detects exactly once";
    }
}

TEST(VideoCardName, ProbesUseTheGivenRegistersInOrder) {
    // Only a PC silent on the first two probes makes detection go through all three.
    EmulatedPc pc(equipment(0x0030));
    ScriptedFrontEnd frontEnd;
    ProgramRunner attached(pc, frontEnd);
    VideoCardName();
    const auto& log = pc.interruptLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].number, 0x10);
    EXPECT_EQ(log[0].in.ax, 0x1A00);
    EXPECT_EQ(log[0].in.bx, 0x0000);
    EXPECT_EQ(log[1].number, 0x10);
    EXPECT_EQ(log[1].in.ax, 0x1200);
    EXPECT_EQ(log[1].in.bx, 0x0010);
    EXPECT_EQ(log[2].number, 0x11);
    EXPECT_EQ(log[2].in.ax, 0x1200) << "the equipment call gets the same input set";
    EXPECT_EQ(log[2].in.bx, 0x0010);
    for (const auto& call : log) {
        // The OR is zero only if each of these registers and the flags is zero.
        EXPECT_EQ(call.in.cx | call.in.dx | call.in.bp | call.in.si | call.in.di | call.in.flags,
                  0);
    }
}

// The flag is the program's variable (0 at its start): whatever an earlier run in this process
// left in it, each detection sets it.
TEST(IsSnowyCga, FlagFollowsEachDetection) {
    // 7 is neither possible result, so a detection that left the flag alone would show.
    cgaSnowFlag = 7;
    AdapterConfig cga = equipment(0x0020);
    EmulatedPc pc(cga);
    ScriptedFrontEnd frontEnd;
    {
        // The block ends the first runner before another is attached to the second PC.
        ProgramRunner attached(pc, frontEnd);
        EXPECT_EQ(IsSnowyCga(), 1);
        EXPECT_EQ(cgaSnowFlag, 1);
    }
    EmulatedPc vga(dcc(0x08));
    ProgramRunner attached(vga, frontEnd);
    EXPECT_EQ(IsSnowyCga(), 0);
    // The flag still held 1 from the CGA, so 0 proves that detection also clears it.
    EXPECT_EQ(cgaSnowFlag, 0);
}

TEST(AdapterPresets, EachPresetIsDetectedAsItsAdapter) {
    const std::pair<const char*, const char*> presets[] = {
        {"mda", "MDPA"},       {"cga", "CGA"},
        {"ega", "ColorEGA"},   {"ega-mono", "MonoEGA"},
        {"vga", "ColorVGA"},   {"vga-mono", "MonoVGA"},
        {"mcga", "ColorMCGA"}, {"mcga-mono", "MonoMCGA"},
        {"none", "Unknown"},
    };
    for (const auto& [preset, name] : presets) {
        SCOPED_TRACE(preset);
        AdapterConfig config;
        ASSERT_TRUE(adapterPreset(preset, config));
        // Only mda starts in mode 7; the other monochrome presets stay in mode 3.
        EXPECT_EQ(config.videoMode, std::string(preset) == "mda" ? 7 : 3);
        EmulatedPc pc(config);
        ScriptedFrontEnd frontEnd;
        ProgramRunner attached(pc, frontEnd);
        EXPECT_EQ(text(VideoCardName()), name);
    }
    AdapterConfig unused;
    EXPECT_FALSE(adapterPreset("hercules", unused));
}

TEST(AdapterPresets, HelpTextsListEveryPresetInTableOrder) {
    EXPECT_EQ(adapterPresetNames(),
              "mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono, none");
}

} // namespace
