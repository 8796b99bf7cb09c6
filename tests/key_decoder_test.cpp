/*
 * Tests how KeyDecoder turns the bytes a terminal sends into PC key presses, each a scan code, a
 * character and modifier flags. Most tests list byte strings with the keys expected; expectCases
 * passes each string through decodeAll, which feeds a fresh decoder once and then lets any pending
 * deadline expire. The timing tests call feed, deadline and expire themselves, with times given as
 * plain millisecond numbers. The last test adds entries from the terminfo database to the default
 * table, and skips itself if xterm adds none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "key_decoder.h"
#include "terminfo_keys.h"

using namespace screentools;

namespace {

// A decoded key as a test states it.
struct Key {
    // 0 for a character that comes from code page 437 rather than from a known key, as in {0,
    // 0x82}.
    uint8_t scanCode;
    // 0 for keys that carry no character, such as F1, and for the Alt combinations.
    uint8_t character;
    // The flags are filled by position as shift, ctrl, alt, so Ctrl+F1 is {0x5E, 0, false, true}.
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The expected Key stands on the left, which is why std::equal gets the expected list first. A
// release never matches, since pressed must be 1.
bool operator==(const Key& key, const DecodedKey& decoded) {
    return decoded.press.pressed == 1 && decoded.press.scanCode == key.scanCode &&
           decoded.press.character == key.character && decoded.shift == key.shift &&
           decoded.ctrl == key.ctrl && decoded.alt == key.alt;
}

// Makes failure messages readable: Ctrl+F1 prints as "[5E 00 ctrl] ", and an empty list as
// nothing.
std::string describe(const std::vector<DecodedKey>& keys) {
    std::string text;
    // With two-digit codes and all three modifiers the text is 23 characters and a terminator,
    // well within the buffer.
    char buffer[64];
    for (const DecodedKey& key : keys) {
        snprintf(buffer, sizeof buffer, "[%02X %02X%s%s%s] ", key.press.scanCode,
                 key.press.character, key.shift ? " shift" : "", key.ctrl ? " ctrl" : "",
                 key.alt ? " alt" : "");
        text += buffer;
    }
    return text;
}

// Converts the expected keys to decoded ones, so both halves of a failure message have the same
// format.
std::string describe(const std::vector<Key>& keys) {
    std::vector<DecodedKey> decoded;
    for (const Key& key : keys) {
        decoded.push_back({{1, key.scanCode, key.character}, key.shift, key.ctrl, key.alt});
    }
    return describe(decoded);
}

// Appends to `keys` instead of replacing them, so one list can collect the result of several
// feeds; a test that starts a new scenario clears it first.
void feedString(KeyDecoder& decoder, const std::string& bytes, int64_t nowMs,
                std::vector<DecodedKey>& keys) {
    std::vector<DecodedKey> more =
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nowMs);
    keys.insert(keys.end(), more.begin(), more.end());
}

// All keys of `bytes` arriving at once, including what their deadline settles.
std::vector<DecodedKey> decodeAll(const KeySequenceTable& table, const std::string& bytes) {
    KeyDecoder decoder(table);
    std::vector<DecodedKey> keys;
    feedString(decoder, bytes, 1000, keys);
    // A deadline exists only while bytes are undecided, as after a lone Esc or half a UTF-8
    // character. Expiring at exactly that time is enough, because the deadline itself counts as
    // passed.
    if (std::optional<int64_t> deadline = decoder.deadline()) {
        std::vector<DecodedKey> more = decoder.expire(*deadline);
        keys.insert(keys.end(), more.begin(), more.end());
    }
    // Once the deadline has been handled nothing may stay pending, whatever the bytes were.
    EXPECT_FALSE(decoder.deadline().has_value());
    return keys;
}

// An empty key list means that the bytes must produce nothing at all.
struct Case {
    std::string bytes;
    std::vector<Key> keys;
};

void expectCases(const KeySequenceTable& table, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::vector<DecodedKey> keys = decodeAll(table, c.bytes);
        // The sizes are compared first because this form of std::equal reads as many decoded keys
        // as there are expected ones, and would run past the end of a shorter list.
        const bool same =
            keys.size() == c.keys.size() && std::equal(c.keys.begin(), c.keys.end(), keys.begin());
        EXPECT_TRUE(same) << "bytes " << testing::PrintToString(c.bytes) << ": got "
                          << describe(keys) << "expected " << describe(c.keys);
    }
}

// A modifier shows twice, in the flag and often in the scan code: F1 is 0x3B, but 0x54 with Shift,
// 0x5E with Ctrl and 0x68 with Alt.
const Key kF1{0x3B, 0}, kShiftF1{0x54, 0, true}, kCtrlF1{0x5E, 0, false, true},
    kAltF1{0x68, 0, false, false, true};
const Key kUp{0x48, 0}, kDown{0x50, 0}, kLeft{0x4B, 0}, kRight{0x4D, 0}, kHome{0x47, 0},
    kEnd{0x4F, 0}, kIns{0x52, 0}, kDel{0x53, 0}, kPgUp{0x49, 0}, kPgDn{0x51, 0};
const Key kEsc{0x01, 27}, kEnter{0x1C, 13}, kBackspace{0x0E, 8}, kTab{0x0F, 9};
// The plain key that tests send after odd input, to show that the decoder is back to reading
// ordinary text.
const Key kX{0x2D, 'x'};

} // namespace

// A Ctrl+letter has the scan code of the letter's key and the byte as its character: byte 3 is the
// C key, 0x2E, with Ctrl. Bytes 8, 9, 10 and 13 are exceptions, read as Backspace, Tab and Enter
// rather than as Ctrl+H, I, J and M.
TEST(KeyDecoder, SingleBytesAreCharactersAndControlKeys) {
    expectCases(defaultKeySequences(),
                {
                    {"a", {{0x1E, 'a'}}},
                    {"Z7 -", {{0x2C, 'Z'}, {0x08, '7'}, {0x39, ' '}, {0x0C, '-'}}},
                    {"\r", {kEnter}},
                    {"\n", {kEnter}},
                    {"\x7f", {kBackspace}},
                    {"\x08", {kBackspace}},
                    {"\t", {kTab}},
                    {"\x03", {{0x2E, 3, false, true}}},
                    {"\x15", {{0x16, 0x15, false, true}}},
                    {"\x01\x1a", {{0x1E, 1, false, true}, {0x2C, 26, false, true}}},
                    // Ctrl+\ stands for Ctrl+Break.
                    {"\x1c", {{0x00, 0, false, true}}},
                });
}

// Strings holding several sequences also check that each one ends at the right byte. The number
// after the semicolon carries the modifiers: in Esc [ 1 ; 5 D the 5 means Ctrl, which turns Left,
// 0x4B, into 0x73. Shift+Ins keeps the plain code 0x52, so only the flag tells it from Ins.
TEST(KeyDecoder, XtermSequences) {
    expectCases(defaultKeySequences(),
                {
                    {"\x1bOP", {kF1}},
                    {"\x1bOQ\x1bOR\x1bOS", {{0x3C, 0}, {0x3D, 0}, {0x3E, 0}}},
                    {"\x1b[15~\x1b[17~\x1b[21~", {{0x3F, 0}, {0x40, 0}, {0x44, 0}}},
                    {"\x1b[23~\x1b[24~", {{0x85, 0}, {0x86, 0}}},
                    {"\x1b[11~", {kF1}},
                    {"\x1b[1;2P", {kShiftF1}},
                    {"\x1b[1;5P", {kCtrlF1}},
                    {"\x1b[1;3P", {kAltF1}},
                    {"\x1bO2P", {kShiftF1}},
                    {"\x1b[23;2~", {{0x87, 0, true}}},
                    {"\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
                    {"\x1bOA\x1bOD", {kUp, kLeft}},
                    {"\x1b[H\x1b[F\x1bOH\x1bOF", {kHome, kEnd, kHome, kEnd}},
                    {"\x1b[1;5D\x1b[1;5C", {{0x73, 0, false, true}, {0x74, 0, false, true}}},
                    {"\x1b[1;5H\x1b[1;5F", {{0x77, 0, false, true}, {0x75, 0, false, true}}},
                    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {kIns, kDel, kPgUp, kPgDn}},
                    {"\x1b[2;2~", {{0x52, 0, true}}},
                    {"\x1b[Z", {{0x0F, 0, true}}},
                    // The keypad in application mode.
                    {"\x1bOp\x1bOy\x1bOM", {{0x0B, '0'}, {0x0A, '9'}, kEnter}},
                });
}

// The second bracket of the Linux console's Esc [ [ A would normally be a final byte. If the
// sequence ended there, the A would come out as text.
TEST(KeyDecoder, TmuxScreenAndLinuxConsoleSequences) {
    expectCases(defaultKeySequences(),
                {
                    {"\x1b[1~\x1b[4~", {kHome, kEnd}},
                    {"\x1b[1;5~\x1b[4;5~", {{0x77, 0, false, true}, {0x75, 0, false, true}}},
                    {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                     {kF1, {0x3C, 0}, {0x3D, 0}, {0x3E, 0}, {0x3F, 0}}},
                });
}

TEST(KeyDecoder, RxvtSequences) {
    KeySequenceTable rxvt = defaultKeySequences();
    // In these entries the last byte carries the modifier: ^ is Ctrl, $ is Shift and @ is both. So
    // 23~ is Shift+F1 and 23^ adds Ctrl to it, but 23$ is Shift+F11.
    addRxvtKeySequences(rxvt);
    expectCases(rxvt, {
                          {"\x1b[11~", {kF1}},
                          {"\x1b[23~", {kShiftF1}},
                          {"\x1b[34~", {{0x5D, 0, true}}},
                          {"\x1b[11^", {kCtrlF1}},
                          // Ctrl+Shift+F1: the PC reports Ctrl over Shift.
                          {"\x1b[23^", {{0x5E, 0, true, true}}},
                          {"\x1b[23$\x1b[24$", {{0x87, 0, true}, {0x88, 0, true}}},
                          {"\x1b[a\x1b[d", {{0x48, 0, true}, {0x4B, 0, true}}},
                          {"\x1bOd\x1bOc", {{0x73, 0, false, true}, {0x74, 0, false, true}}},
                          {"\x1bOa", {{0x8D, 0, false, true}}},
                          {"\x1b[7~\x1b[8~", {kHome, kEnd}},
                          {"\x1b[7^\x1b[8^", {{0x77, 0, false, true}, {0x75, 0, false, true}}},
                          {"\x1b[3$", {{0x53, 0, true}}},
                          {"\x1b[2@", {{0x92, 0, true, true}}},
                      });
    // Without the rxvt entries Esc [ 2 3 ~ is F11, as xterm sends it.
    expectCases(defaultKeySequences(), {{"\x1b[23~", {{0x85, 0}}}});
}

// The parameter is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so 6 = 1 + 1 + 4 is Ctrl+Shift.
TEST(KeyDecoder, ModifierParameterTwoToEight) {
    struct Modified {
        int parameter;
        // The order here is shift, alt, ctrl, while Key takes shift, ctrl, alt; the lambda below
        // swaps the last two.
        bool shift, alt, ctrl;
        uint8_t f1, left, del, f12;
    };
    // Alt wins over Ctrl and Ctrl over Shift when the scan code is chosen: row 7, Alt and Ctrl,
    // has the codes of row 3, and row 6 those of row 5. The flags still report every modifier
    // held.
    const Modified kModified[] = {
        {2, true, false, false, 0x54, 0x4B, 0x53, 0x88},
        {3, false, true, false, 0x68, 0x9B, 0xA3, 0x8C},
        {4, true, true, false, 0x68, 0x9B, 0xA3, 0x8C},
        {5, false, false, true, 0x5E, 0x73, 0x93, 0x8A},
        {6, true, false, true, 0x5E, 0x73, 0x93, 0x8A},
        {7, false, true, true, 0x68, 0x9B, 0xA3, 0x8C},
        {8, true, true, true, 0x68, 0x9B, 0xA3, 0x8C},
    };
    std::vector<Case> cases;
    for (const Modified& m : kModified) {
        const std::string p = std::to_string(m.parameter);
        auto key = [&](uint8_t scan) { return Key{scan, 0, m.shift, m.ctrl, m.alt}; };
        // For parameter 5 this sends Ctrl with F1, Left, Del and F12, then F1 again in its Esc O
        // form, which must give the same key.
        cases.push_back(
            {"\x1b[1;" + p + "P\x1b[1;" + p + "D\x1b[3;" + p + "~\x1b[24;" + p + "~\x1bO" + p + "P",
             {key(m.f1), key(m.left), key(m.del), key(m.f12), key(m.f1)}});
    }
    expectCases(defaultKeySequences(), cases);
}

TEST(KeyDecoder, EscapeBeforeACharacterIsAlt) {
    const Key kAlt = {0, 0, false, false, true};
    // Alt keys are told by scan code and flag alone, with character 0. The digits and the - and =
    // keys have codes of their own: Alt+1 is 0x78, not 0x02.
    auto alt = [&](uint8_t scan, uint8_t character = 0) {
        Key key = kAlt;
        key.scanCode = scan;
        key.character = character;
        return key;
    };
    expectCases(defaultKeySequences(),
                {
                    {"\x1b"
                     "a",
                     {alt(0x1E)}},
                    {"\x1bx\x1bZ", {alt(0x2D), alt(0x2C)}},
                    {"\x1b"
                     "1\x1b"
                     "9\x1b"
                     "0",
                     {alt(0x78), alt(0x80), alt(0x81)}},
                    {"\x1b-\x1b=", {alt(0x82), alt(0x83)}},
                    {"\x1b\r\x1b\x7f", {alt(0x1C), alt(0x0E)}},
                    // Esc [ and Esc O that go no further are Alt+[ and Alt+O.
                    {"\x1b[", {alt(0x1A)}},
                    {"\x1bO", {alt(0x18)}},
                    // Esc twice is the Esc key twice.
                    {"\x1b\x1b", {kEsc, kEsc}},
                    // Esc before a control byte: the Esc key, then the control key.
                    {"\x1b\x03", {kEsc, {0x2E, 3, false, true}}},
                });
}

TEST(KeyDecoder, LoneEscapeWaitsForItsDeadline) {
    KeyDecoder decoder(defaultKeySequences());
    std::vector<DecodedKey> keys;
    EXPECT_FALSE(decoder.deadline().has_value());
    feedString(decoder, "\x1b", 100, keys);
    EXPECT_TRUE(keys.empty());
    // The deadline counts from the arrival of the byte, here at 100.
    ASSERT_EQ(decoder.deadline(), 100 + kEscapeTimeoutMs);
    // Too short a wait would break up sequences that arrive in pieces; too long a one would make
    // the Esc key feel slow.
    EXPECT_GE(kEscapeTimeoutMs, 25);
    EXPECT_LE(kEscapeTimeoutMs, 50);

    // One millisecond early nothing is settled and the Esc stays pending.
    EXPECT_TRUE(decoder.expire(100 + kEscapeTimeoutMs - 1).empty());
    EXPECT_TRUE(decoder.deadline().has_value());
    keys = decoder.expire(100 + kEscapeTimeoutMs);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(kEsc == keys[0]);
    EXPECT_FALSE(decoder.deadline().has_value());
    EXPECT_TRUE(decoder.expire(10000).empty());

    // A byte arriving after the deadline (with no expire call between) settles the Esc first.
    keys.clear();
    feedString(decoder, "\x1b", 200, keys);
    // The x comes exactly at the deadline. Any earlier, the two bytes would be Alt+X.
    feedString(decoder, "x", 200 + kEscapeTimeoutMs, keys);
    ASSERT_EQ(keys.size(), 2u) << describe(keys);
    EXPECT_TRUE(kEsc == keys[0]);
    EXPECT_TRUE(kX == keys[1]);
}

TEST(KeyDecoder, SequenceSplitIntoPiecesWithTimeBetween) {
    KeyDecoder decoder(defaultKeySequences());
    std::vector<DecodedKey> keys;
    // Each piece arrives within the timeout of the one before; the whole takes longer.
    const int64_t step = kEscapeTimeoutMs - 5;
    feedString(decoder, "\x1b", 0, keys);
    feedString(decoder, "[1", step, keys);
    EXPECT_TRUE(decoder.expire(step + kEscapeTimeoutMs - 1).empty());
    feedString(decoder, ";5", 2 * step, keys);
    // Each piece restarts the wait, so the deadline follows the latest bytes and not the Esc that
    // began the sequence.
    EXPECT_EQ(decoder.deadline(), 2 * step + kEscapeTimeoutMs);
    feedString(decoder, "D", 3 * step, keys);
    ASSERT_EQ(keys.size(), 1u) << describe(keys);
    EXPECT_TRUE((Key{0x73, 0, false, true}) == keys[0]);
    EXPECT_FALSE(decoder.deadline().has_value());

    // An incomplete sequence whose deadline passes is dropped, not turned into Esc and text.
    keys.clear();
    feedString(decoder, "\x1b[1;", 1000, keys);
    std::vector<DecodedKey> expired = decoder.expire(1000 + kEscapeTimeoutMs);
    EXPECT_TRUE(expired.empty()) << describe(expired);
    // A plain x shows that nothing of the dropped sequence was kept to be joined with later bytes.
    feedString(decoder, "x", 2000, keys);
    ASSERT_EQ(keys.size(), 1u) << describe(keys);
    EXPECT_TRUE(kX == keys[0]);

    // A UTF-8 character split between reads.
    keys.clear();
    feedString(decoder, "\xc3", 3000, keys);
    EXPECT_TRUE(decoder.deadline().has_value());
    // Ten milliseconds later is within the shortest timeout the tests allow, 25, so the two bytes
    // still form one character.
    feedString(decoder, "\xa9", 3010, keys);
    ASSERT_EQ(keys.size(), 1u) << describe(keys);
    EXPECT_TRUE((Key{0, 0x82}) == keys[0]);
}

TEST(KeyDecoder, UnknownAndMalformedSequencesAreSwallowedWhole) {
    // However many digits come, the decoder must go on swallowing up to the final D, or the rest
    // would appear as typed text.
    const std::string overLong = "\x1b[" + std::string(200, '1') + ";5D";
    // This mouse report has three data bytes after the M, which may have any value. The last is an
    // Esc here: taken as the start of something new, it would turn the x that follows into Alt+X.
    const std::string mouse = std::string("\x1b[M") + '\x20' + '\xff' + '\x1b';
    std::vector<std::string> swallowed = {
        "\x1b[99q",           // unknown final
        "\x1b[99~",           // unknown key number
        "\x1b[1;99D",         // modifier out of range
        "\x1b[1;5;7D",        // too many parameters
        "\x1b[1\x03~",        // control byte in the middle
        "\x1b[1\xc3\xa9~",    // non-ASCII bytes in the middle
        "\x1b[?1;2c",         // a terminal's answer
        "\x1b[2 q",           // intermediate byte
        "\x1bOz",             // unknown SS3 key
        "\x1b[[Z",            // unknown Linux console key
        "\x1b[<0;12;5M",      // SGR mouse press
        "\x1b[<0;12;5m",      // and release
        "\x1b[32;12;5M",      // urxvt mouse
        "\x1b[I\x1b[O",       // focus in and out
        "\x1b[200~\x1b[201~", // bracketed paste markers
        "\x1b[27;5;97~",      // a modified character key
        overLong,
        mouse,
    };
    for (const std::string& bytes : swallowed) {
        // Only the x may come out. A sequence ended too early would leave extra characters before
        // it, and one ended too late would swallow it.
        const std::vector<DecodedKey> keys = decodeAll(defaultKeySequences(), bytes + "x");
        EXPECT_TRUE(keys.size() == 1 && kX == keys[0])
            << testing::PrintToString(bytes) << ": got " << describe(keys);
    }
    // A sequence cut short by a new one is dropped; the new one decodes.
    expectCases(defaultKeySequences(),
                {{"\x1b[1;\x1b[A", {kUp}}, {"\x1b[200~12\x1b[201~", {{0x02, '1'}, {0x03, '2'}}}});
}

// Such characters have scan code 0 and their code page 437 value. Bytes that form no valid
// character are dropped without taking the x after them along.
TEST(KeyDecoder, Utf8BecomesCodePage437) {
    expectCases(defaultKeySequences(),
                {
                    {"\xc3\xa9", {{0, 0x82}}},                    // é
                    {"\xc3\xbc\xc3\x9f", {{0, 0x81}, {0, 0xE1}}}, // ü ß
                    {"\xe2\x96\x88", {{0, 0xDB}}},                // full block
                    {"\xe2\x98\xba", {{0, 0x01}}}, // the smiley is code 1, not Ctrl+A
                    {"\xe2\x82\xac"
                     "x",
                     {kX}}, // € is not in code page 437
                    {"\xf0\x9f\x98\x80"
                     "x",
                     {kX}}, // nor is an emoji
                    {"\xc3"
                     "x",
                     {kX}}, // cut short
                    {"\xa9\xff\xc0\x80"
                     "x",
                     {kX}}, // stray, invalid and overlong bytes
                    {"\xed\xa0\x80"
                     "x",
                     {kX}},       // a surrogate
                    {"\xc3", {}}, // incomplete at the deadline
                });
}

TEST(KeyDecoder, LaterTableEntriesTakePrecedence) {
    // Both entries have the same bytes, and the second, Ins, must win; this is how added rxvt
    // entries override the defaults. The Ctrl form is not listed: Esc [ 9 ; 5 ~ is derived from
    // the winning entry, giving 0x92.
    KeySequenceTable table = {{"\x1b[9~", {1, 0x3B, 0}}, {"\x1b[9~", {1, 0x52, 0}}};
    expectCases(table, {{"\x1b[9~\x1b[9;5~", {kIns, {0x92, 0, false, true}}}});
}

TEST(TerminfoKeys, AddsWhatTheDescriptionKnows) {
    // xterm's description knows its shifted F-keys (kf13 = Esc [ 1 ; 2 P) exactly.
    KeySequenceTable xterm = defaultKeySequences();
    const size_t builtIn = xterm.size();
    addTerminfoKeySequences(xterm, "xterm");
    // An unchanged size means that no xterm description was found. The skip leaves the test at
    // once, so none of the checks below run.
    if (xterm.size() == builtIn) {
        GTEST_SKIP() << "no terminfo database";
    }
    EXPECT_TRUE(std::any_of(xterm.begin(), xterm.end(), [](const KeySequence& entry) {
        // A table entry holds the plain F1 code 0x3B with the shift flag. The change to 0x54 comes
        // only when the sequence is decoded, as the check below expects.
        return entry.bytes == "\x1b[1;2P" && entry.press.scanCode == 0x3B && entry.shift;
    }));
    expectCases(xterm, {{"\x1b[23~", {{0x85, 0}}}, {"\x1b[1;2P", {kShiftF1}}});

    // rxvt and the Linux console send Shift+F1 as xterm's F11, Shift+F3 as its F13.
    for (const char* name : {"rxvt", "linux"}) {
        // Each terminal starts from a fresh default table, so entries added for one cannot make
        // the other pass.
        KeySequenceTable table = defaultKeySequences();
        addTerminfoKeySequences(table, name);
        expectCases(table, {{"\x1b[23~", {kShiftF1}}, {"\x1b[25~", {{0x56, 0, true}}}});
    }

    // A name with no description must leave the table as it was, with the built-in entries still
    // in use.
    KeySequenceTable unknown = defaultKeySequences();
    addTerminfoKeySequences(unknown, "no-such-terminal-here");
    EXPECT_EQ(unknown.size(), builtIn);
}
