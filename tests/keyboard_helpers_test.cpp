/*
 * Checks ShiftKeyDown and AltKeyChar, first on values set by hand and then on keys pressed on an
 * emulated keyboard. The ShiftKeyDown tests set the shift flags or press keys on an
 * EmulatedConsole, ask for one bit and compare the answer with -1 or 0; the interrupt log shows
 * which BIOS calls that took. The AltKeyChar tests share one table of codes, used both for the
 * codes that must decode and, by exclusion, for those that must give an empty string. Loops that
 * need a console make a new one per case, so no flags, log entries or buffered keys carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "keyboard_helpers.h"
#include "support/console_fixture.h"

using namespace screentools;

namespace {

// Built byte by byte because the key string of an extended key starts with a zero byte, which
// would end an ordinary C string.
ByteString keyString(std::initializer_list<uint8_t> bytes) {
    ByteString key = {};
    for (uint8_t byte : bytes) {
        byteStringAppendByte(key, byte);
    }
    return key;
}

// The length is passed along so that zero bytes inside the value count in comparisons.
std::string text(const ByteString& value) {
    return std::string(reinterpret_cast<const char*>(value.bytes), value.length);
}

TEST(ShiftKeyDown, AnswersEachBitOfTheShiftStateWithOneBiosCall) {
    for (int16_t bit = 0; bit <= 7; ++bit) {
        EmulatedConsole console;
        const uint8_t only = static_cast<uint8_t>(1 << bit);
        console.pc.setShiftFlags(only);
        EXPECT_EQ(ShiftKeyDown(bit), -1) << "bit " << bit << " alone";
        // The complement is taken as an int, so the cast cuts it back to eight bits: for bit 3,
        // only is 0x08 and the flags become 0xF7.
        console.pc.setShiftFlags(static_cast<uint8_t>(~only));
        EXPECT_EQ(ShiftKeyDown(bit), 0) << "every bit but " << bit;

        const auto& log = console.pc.interruptLog();
        ASSERT_EQ(log.size(), 2u) << "one BIOS call per question";
        for (const InterruptRecord& call : log) {
            EXPECT_EQ(call.number, 0x16);
            // AH = 2 asks INT 16h for the shift flags; the other registers must go in as zero, not
            // with leftovers.
            EXPECT_EQ(call.in.ax, 0x0200);
            EXPECT_EQ(call.in.bx, 0);
            EXPECT_EQ(call.in.cx, 0);
            EXPECT_EQ(call.in.dx, 0);
            EXPECT_EQ(call.in.bp, 0);
            EXPECT_EQ(call.in.si, 0);
            EXPECT_EQ(call.in.di, 0);
            EXPECT_EQ(call.in.flags, 0);
        }
    }
}

TEST(ShiftKeyDown, BitNumberOutsideZeroToSevenIsFalseWithoutBiosCall) {
    for (int16_t bit : {8, 100, -1, 15, -32768, 32767}) {
        EmulatedConsole console;
        // With all eight flags set, a bit number cut down to its low three bits would show up: 8
        // would turn into bit 0 and answer -1.
        console.pc.setShiftFlags(0xFF);
        EXPECT_EQ(ShiftKeyDown(bit), 0) << bit;
        EXPECT_TRUE(console.pc.interruptLog().empty()) << bit;
    }
}

KeyEvent named(const char* name) {
    // A failed lookup is reported with EXPECT_TRUE because the ASSERT macros can't be used in a
    // function that returns a value.
    KeyEvent press;
    EXPECT_TRUE(keyEventForName(name, press)) << name;
    return press;
}

TEST(ShiftKeyDown, FollowsAltHeldAndCapsLockToggledOnTheKeyboard) {
    EmulatedConsole console;
    const int16_t alt = 3, capsLock = 6;
    EXPECT_EQ(ShiftKeyDown(alt), 0);
    console.pc.biosKeyboard(named("Alt"));
    EXPECT_EQ(ShiftKeyDown(alt), -1);
    EXPECT_EQ(ShiftKeyDown(capsLock), 0);
    console.pc.biosKeyboard(releaseOf(named("Alt")));
    EXPECT_EQ(ShiftKeyDown(alt), 0);

    console.pc.biosKeyboard(named("CapsLock"));
    console.pc.biosKeyboard(releaseOf(named("CapsLock")));
    EXPECT_EQ(ShiftKeyDown(capsLock), -1) << "Caps Lock stays on after the key is let go";
    // The flag flips on the press, not on the release, so it is already off here while the key is
    // still down.
    console.pc.biosKeyboard(named("CapsLock"));
    EXPECT_EQ(ShiftKeyDown(capsLock), 0);
}

// The Alt+key codes with the legend of each key, as a PC keyboard reports them.
const struct {
    // Second byte of the key string, after the zero byte: {0, 0x78} is Alt+1.
    uint8_t code;
    char legend;
} kAltKeys[] = {
    {0x78, '1'}, {0x79, '2'}, {0x7A, '3'}, {0x7B, '4'}, {0x7C, '5'}, {0x7D, '6'}, {0x7E, '7'},
    {0x7F, '8'}, {0x80, '9'}, {0x81, '0'}, {0x10, 'Q'}, {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'},
    {0x14, 'T'}, {0x15, 'Y'}, {0x16, 'U'}, {0x17, 'I'}, {0x18, 'O'}, {0x19, 'P'}, {0x1E, 'A'},
    {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'}, {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'},
    {0x26, 'L'}, {0x2C, 'Z'}, {0x2D, 'X'}, {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'},
    {0x32, 'M'}, {0x82, '-'}, {0x83, '='},
};

TEST(AltKeyChar, DecodesTheExtendedKeyOfEveryAltCombination) {
    for (const auto& key : kAltKeys) {
        EXPECT_EQ(text(AltKeyChar(keyString({0, key.code}))), std::string(1, key.legend))
            << "code " << int(key.code);
    }
}

TEST(AltKeyChar, EveryOtherLastByteGivesAnEmptyString) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code <= 255; ++code) {
        bool listed = false;
        for (const auto& key : kAltKeys) {
            listed = listed || key.code == code;
        }
        if (!listed) {
            EXPECT_EQ(AltKeyChar(keyString({0, static_cast<uint8_t>(code)})).length, 0)
                << "code " << code;
        }
    }
}

TEST(AltKeyChar, LooksOnlyAtTheLastCharacter) {
    const struct {
        ByteString key;
        std::string expected;
    } cases[] = {
        {keyString({0, 16}), "Q"},
        {keyString({0, 131}), "="},
        {keyString({0, 59}), ""},   // F1
        {byteStringOf("x"), "1"},   // code 120, a one-character key string
        {byteStringOf(" "), "D"},   // code 32
        {byteStringOf(""), ""},     // nothing pressed
        {byteStringOf("a"), ""},    // an ordinary letter
        {keyString({16, 'A'}), ""}, // Alt+Q code first, then a letter
        {keyString({'a', 'b', 0, 0x2C}), "Z"},
        {byteStringRepeat(0x83, 255), "="}, // the longest key string
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(AltKeyChar(c.key)), c.expected) << "key of length " << int(c.key.length);
    }
}

// Goes through the BIOS buffer instead of the table's codes, so it also ties the emulated keyboard
// to the decoder.
TEST(AltKeyChar, DecodesAltKeysPressedOnTheKeyboard) {
    // The key strings a keyboard reader makes of what the BIOS buffers for each Alt press.
    const std::string legends = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";
    for (char legend : legends) {
        EmulatedConsole console;
        console.pc.biosKeyboard(named(("Alt+" + std::string(1, legend)).c_str()));
        uint16_t word = 0;
        ASSERT_TRUE(console.pc.readKey(word)) << legend;
        // The low byte of the word is the character and the high byte the scan code. Alt+Q arrives
        // as 0x1000: the character is 0, so the key string is {0, 0x10} and decodes to Q.
        const uint8_t character = static_cast<uint8_t>(word & 0xFF);
        const ByteString key = character == 0 ? keyString({0, static_cast<uint8_t>(word >> 8)})
                                              : keyString({character});
        EXPECT_EQ(text(AltKeyChar(key)), std::string(1, legend));
    }
}

} // namespace
