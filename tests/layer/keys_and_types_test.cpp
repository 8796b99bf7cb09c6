// Keys by name, rectangles, colours and outline styles, checked against what the console and
// the routines do with them on the harness's emulated PC.
#include <gtest/gtest.h>

#include <screentools/screentools.h>
#include <screentools/test_pc.h>
#include <screentools/textconsole.h>

#include <string>
#include <vector>

using namespace screentools;

namespace {

// Takes the length from the value, since the key strings of extended keys contain a zero byte.
std::string text(const ByteString& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.bytes), bytes.length);
}

// Presses all the keys in one run and compares afterwards, by position: the order of the cases is
// the order of the script and of the keys read. Each key is checked both ways, from the string
// read to a Key with its name and from the Key back to the same string.
TEST(Keys, EachNamedKeyIsWhatWaitKeyGivesAndPrintsAsItsName) {
    struct Case {
        const char* scriptName; // how the harness's key script presses it
        Key key;
        // What name() prints, which can differ from the script's spelling: Alt+m prints as Alt+M,
        // and a character the script puts in quotes prints without them.
        const char* name;
    };
    const std::vector<Case> cases = {
        {"Esc", keys::kEsc, "Esc"},
        {"Enter", keys::kEnter, "Enter"},
        {"Tab", keys::kTab, "Tab"},
        {"Backspace", keys::kBackspace, "Backspace"},
        {"Space", keys::kSpace, "Space"},
        {"F1", keys::kF1, "F1"},
        {"F10", keys::f(10), "F10"},
        {"F11", keys::kF11, "F11"},
        {"F12", keys::f(12), "F12"},
        {"Shift+F1", Key::extended(kScanShiftF1), "Shift+F1"},
        {"Alt+F1", Key::extended(kScanAltF1), "Alt+F1"},
        {"Up", keys::kUp, "Up"},
        {"Down", keys::kDown, "Down"},
        {"Left", keys::kLeft, "Left"},
        {"Right", keys::kRight, "Right"},
        {"Home", keys::kHome, "Home"},
        {"End", keys::kEnd, "End"},
        {"PgUp", keys::kPgUp, "PgUp"},
        {"PgDn", keys::kPgDn, "PgDn"},
        {"Ins", keys::kIns, "Ins"},
        {"Del", keys::kDel, "Del"},
        {"Ctrl+Left", keys::kCtrlLeft, "Ctrl+Left"},
        {"Ctrl+PgDn", keys::kCtrlPgDn, "Ctrl+PgDn"},
        {"Ctrl+Break", keys::kCtrlBreak, "Ctrl+Break"},
        {"Alt+Q", keys::alt('Q'), "Alt+Q"},
        {"Alt+m", keys::alt('m'), "Alt+M"},
        {"Alt+1", keys::alt('1'), "Alt+1"},
        {"Alt+0", keys::alt('0'), "Alt+0"},
        {"Alt+=", keys::alt('='), "Alt+="},
        {"Ctrl+A", keys::ctrl('a'), "Ctrl+A"},
        {"Ctrl+Z", keys::ctrl('Z'), "Ctrl+Z"},
        {"\"a\"", Key::character('a'), "a"},
        {"\"%\"", Key::character('%'), "%"},
    };
    std::string script;
    for (const Case& c : cases) {
        script += std::string(c.scriptName) + " ";
    }
    TestPc pc;
    pc.keys(script);
    std::vector<ByteString> read;
    // The run only collects the keys, one waitKey per case; the checks wait until the program has
    // ended.
    const TestRun run = pc.run([&read, &cases] {
        for (size_t i = 0; i < cases.size(); ++i) {
            read.push_back(waitKey());
        }
    });
    ASSERT_EQ(run.status, 0);
    // Must hold before the loop below, which indexes read by case number.
    ASSERT_EQ(read.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].scriptName);
        EXPECT_TRUE(read[i] == cases[i].key);
        // Tested beside == because != is an operator of its own and could disagree with it.
        EXPECT_FALSE(read[i] != cases[i].key);
        EXPECT_EQ(text(Key(read[i]).name()), cases[i].name);
        EXPECT_EQ(text(cases[i].key.keyString()), text(read[i]));
    }
}

TEST(Keys, NoKeyAndKeysWithoutANameOfTheirOwn) {
    EXPECT_TRUE(Key(ByteString{}).none());
    EXPECT_EQ(text(Key().name()), "");
    EXPECT_EQ(Key(byteStringOf("ab")), Key()) << "no key string of two characters";
    // An extended key without a name falls back to its scan code in hexadecimal, while a character
    // above 127 prints as its own byte.
    EXPECT_EQ(text(Key::extended(0x97).name()), "Scan 97h");
    EXPECT_EQ(text(Key::character(0xC9).name()), "\xC9");
    EXPECT_EQ(keys::kEsc.character(), kCharEsc);
    EXPECT_EQ(keys::kF2.scanCode(), functionKeyScan(2));
    EXPECT_NE(keys::kF2.code(), keys::kEsc.code());
    // The codes serve as case labels.
    switch (keys::alt('X').code()) {
    // Case labels must be distinct constant expressions, so this compiles only while code() and
    // alt() can be evaluated at compile time and the two keys have different codes.
    case keys::kEsc.code():
        FAIL();
    // Reached from alt('X'), which shows that upper and lower case give the same key.
    case keys::alt('x').code():
        break;
    default:
        FAIL();
    }
}

TEST(Keys, NamesOutsideTheKeyboardEndTheProgram) {
    // Values just outside the function keys (0 and 13), characters that have no Alt or Ctrl key
    // here, and character 0, the byte that leads the key string of an extended key.
    const std::vector<std::function<void()>> calls = {
        [] { keys::f(13); }, [] { keys::f(0); }, [] { keys::alt('!'); }, [] { keys::ctrl('1'); },
        [] { Key::character(0); }};
    for (size_t i = 0; i < calls.size(); ++i) {
        // Each call ends its program, so each needs a TestPc of its own.
        TestPc pc;
        const TestRun run = pc.run(calls[i]);
        EXPECT_EQ(run.status, 1) << "call " << i;
        EXPECT_EQ(run.output, "\r\nIllegal function call in module TEST at address 0020:0001\r\n")
            << "call " << i;
    }
}

TEST(Types, WindowRectangleColoursAndStyleDrawWhatTheNumbersDraw) {
    // The same window with the value types and with the eight numbers.
    const Rect frame = Rect::at(Position{8, 20}, Size{41, 7});
    // Position is row then column, Size is width then height, and Rect is left, right, top, bottom
    // with both edges included: right is 20 + 41 - 1 = 60 and bottom is 8 + 7 - 1 = 14.
    EXPECT_EQ(frame, (Rect{20, 60, 8, 14}));
    EXPECT_EQ(frame.width(), 41);
    EXPECT_EQ(frame.inset(1), (Rect{21, 59, 9, 13}));
    // Two separate PCs, so that each program draws on a screen of its own. The calls in both runs
    // must stay in the same order, as later ones draw over earlier ones.
    TestPc typed, numbered;
    typed.run([&frame] {
        OpenWindow(frame, Attribute{Colour::kBlack, Colour::kWhite}, BoxStyle::doubleLine(), true);
        DrawBox(frame.inset(2), BoxStyle::character('*'));
        RecolourRegion(Rect{22, 30, 10, 10}, Colour::kYellow, Colour::kRed);
        setColour(Attribute{Colour::kLightGreen, Colour::kBlue, true});
        FillRegion(Rect{40, 45, 11, 12}, "#");
        ScrollRegion(frame.inset(1), 1, Colour::kCyan);
    });
    numbered.run([] {
        OpenWindow(20, 60, 8, 14, 1, 2, 0, 7);
        // The frame inset by 2: 20 + 2, 60 - 2, 8 + 2 and 14 - 2.
        DrawBox(22, 58, 10, 12, '*');
        RecolourRegion(22, 30, 10, 10, 14, 4);
        // The foreground is light green, 10, plus 16 for the true in the typed Attribute, which
        // gives 26; the background 1 is blue.
        setColour(26, 1);
        FillRegion(40, 45, 11, 12, byteStringOf("#"));
        ScrollRegion(21, 59, 9, 13, 1, 3);
    });
    EXPECT_EQ(typed.rows(), numbered.rows());
    for (int16_t row = 1; row <= kScreenRows; ++row) {
        for (int16_t column = 1; column <= kScreenColumns; ++column) {
            // Rows compare the text alone, so colours are checked cell by cell, counting from 1.
            // ASSERT stops at the first difference instead of reporting up to a whole screen of
            // them.
            ASSERT_EQ(typed.attributeAt({row, column}), numbered.attributeAt({row, column}))
                << row << "," << column;
        }
    }
    // The shadow covers what withShadow says: grey on black right of and below the frame.
    const Rect shadowed = frame.withShadow();
    EXPECT_EQ(typed.attributeAt({shadowed.bottom, shadowed.right}), 0x08);
    EXPECT_EQ(typed.attributeAt({shadowed.bottom, shadowed.left}), 0x07)
        << "the shadow starts two columns in";
    // The fill covers rows 11 and 12, so column 40 of row 11 still has its attribute after the
    // scroll by one row.
    EXPECT_EQ(Attribute({Colour::kLightGreen, Colour::kBlue, true}).consoleByte(),
              typed.attributeAt({11, 40}));
}

TEST(Types, PlacesFromIntVariablesAreNarrowedWithACheck) {
    const int left = 20, right = 60, top = 8, bottom = 14, width = 41;
    const long height = 7;
    EXPECT_EQ(Rect::sides(left, right, top, bottom),
              Rect::at(Position::of(top, left), Size::of(width, height)));
    TestPc pc;
    const TestRun run = pc.run([] {
        // One past the 16-bit range would do, as 32767 is the largest coordinate an int16_t holds;
        // 40000 must end the program with Overflow instead of wrapping to -25536.
        const int wide = 40000;
        Rect::sides(1, wide, 1, 1);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "\r\nOverflow in module TEST at address 0020:0002\r\n");
}

TEST(Types, AnOutlineCharacterBelow33IsRefused) {
    TestPc pc;
    // A space is code 32, the highest value refused; the asterisk used for the box above, code 42,
    // is accepted.
    const TestRun run = pc.run([] { BoxStyle::character(' '); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "\r\nIllegal function call in module TEST at address 0020:0001\r\n");
}

} // namespace
