/*
 * Checks the bytes that ScreenRenderer returns for a ScreenFrame, a page of 80x25 character and
 * attribute pairs plus the cursor. Tests compare the bytes literally, which also pins down their
 * cost, or feed them to a ModelTerminal, whose cells expectShows compares with the looks
 * expectedCell derives from the PC attributes. The renderer remembers what the terminal shows, so
 * the order of calls matters: the first update clears and paints, a later one returns the
 * differences, and a new terminal size or invalidate brings back a full repaint. Feature sets for
 * several terminals vary what it may send.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "cp437.h"
#include "screen_renderer.h"
#include "support/model_terminal.h"

using namespace screentools;

namespace {

// Each cell is two bytes, the character first. The blanks carry the attribute too, so its
// background fills the screen: 1Fh gives a blue one.
ScreenFrame blankFrame(uint8_t attribute = 0x07) {
    ScreenFrame frame;
    for (int i = 0; i < 2000; ++i) {
        frame.page[i * 2] = 0x20;
        frame.page[i * 2 + 1] = attribute;
    }
    return frame;
}

// Row and column are 1-based and not checked: row 25, column 80 is cell 1999, the last one of the
// page.
void put(ScreenFrame& frame, int row, int column, uint8_t character, uint8_t attribute) {
    const int cell = (row - 1) * 80 + (column - 1);
    frame.page[cell * 2] = character;
    frame.page[cell * 2 + 1] = attribute;
}

// A renderer that has already painted a blank screen once.
ScreenRenderer paintedRenderer(ColourDepth depth, ScreenFrame& frame) {
    // The bytes of this first update are dropped on purpose: the caller's next update then returns
    // its own changes alone, without the clearing or the hiding of the cursor. The caller's frame
    // is overwritten with the blank one the renderer now remembers, so changes must be made to it
    // afterwards.
    ScreenRenderer renderer(depth);
    frame = blankFrame();
    renderer.update(frame);
    return renderer;
}

// The first update on a colour terminal: white on black, a cleared screen (its home left out
// where the first cell drawn needs an absolute move anyway).
const std::string kColourStart = "\x1b[0;37;40m\x1b[H\x1b[2J";
const std::string kColourErase = "\x1b[0;37;40m\x1b[2J";
const std::string kMonochromeErase = "\x1b[m\x1b[2J";

// The terminals whose descriptions differ in what the renderer uses (from their terminfo).
TerminalFeatures vt100Features() {
    // Starts from the default features and takes away; an emptied string means that the terminal
    // has no such sequence. Autowrap keeps its default, so it can still be switched off here,
    // unlike in tmuxFeatures.
    TerminalFeatures vt100;
    vt100.backColourErase = false;
    vt100.clearScreen = "\x1b[H\x1b[J";
    vt100.eraseCharacters.clear();
    vt100.cursorHide.clear();
    vt100.cursorShow.clear();
    vt100.cursorShape.clear();
    vt100.cursorShapeReset.clear();
    return vt100;
}

// Terminals whose locale is not UTF-8: xterm with its alternate set in G0, vt100 with its own in
// G1 (enacs designates it, SO and SI switch), and one without any.
TerminalFeatures withoutUtf8(TerminalFeatures features) {
    features.utf8 = false;
    return features;
}

TerminalFeatures vt100WithoutUtf8() {
    TerminalFeatures vt100 = withoutUtf8(vt100Features());
    // Pairs as in terminfo's acsc: the first character names the symbol, the second is the byte
    // that draws it in the alternate set. Here both are the same, so a horizontal line, named q,
    // is sent as q.
    vt100.alternateCharacters = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    vt100.enterAlternate = "\x0e";
    vt100.exitAlternate = "\x0f";
    vt100.enableAlternate = "\x1b(B\x1b)0";
    return vt100;
}

// All three strings go together: shownGlyphs takes an empty enterAlternate as the sign that there
// is no alternate set and asks for plain ASCII forms.
TerminalFeatures asciiOnly() {
    TerminalFeatures ascii = withoutUtf8(TerminalFeatures());
    ascii.alternateCharacters.clear();
    ascii.enterAlternate.clear();
    ascii.exitAlternate.clear();
    return ascii;
}

// How a terminal with these features shows each glyph, as the model terminal records it.
std::array<std::string, 256> shownGlyphs(const TerminalFeatures& features) {
    const GlyphForms forms =
        features.utf8
            ? utf8GlyphForms()
            : glyphFormsWithoutUtf8(features.enterAlternate.empty() ? std::string()
                                                                    : features.alternateCharacters);
    std::array<std::string, 256> shown;
    for (int code = 0; code < 256; ++code) {
        // The prefix keeps a symbol of the alternate set apart from the plain letter with the same
        // byte: a line drawn as q becomes "alternate q", so a missing switch between the sets
        // shows up as a difference.
        shown[code] = std::string(forms[code].alternate ? "alternate " : "") +
                      std::string(forms[code].text());
    }
    return shown;
}

TerminalFeatures tmuxFeatures() {
    TerminalFeatures tmux;
    tmux.backColourErase = false;
    tmux.clearScreen = "\x1b[H\x1b[J";
    tmux.eraseCharacters.clear();
    tmux.autowrapOff.clear();
    tmux.autowrapOn.clear();
    tmux.cursorShow = "\x1b[34h\x1b[?25h";
    return tmux;
}

// The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so those two bits swap: PC
// 1 (blue) is ANSI 4, PC 6 (brown) is ANSI 3, while 0, 2, 5 and 7 stay.
const int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
const int kPaletteRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A cell as the test compares it: a blank shows only its background, underline and reverse.
std::string describe(const ModelTerminal::Cell& cell, bool blank) {
    // Foreground, bold and blink are left out for a blank because they cannot be seen on one, and
    // the renderer is free to leave them as they were. Background, underline and reverse do show
    // and are always compared.
    std::string text =
        "'" + (blank ? std::string(" ") : cell.glyph) + "' bg " + std::to_string(cell.background);
    if (!blank) {
        text += " fg " + std::to_string(cell.foreground) + (cell.bold ? " bold" : "") +
                (cell.blink ? " blink" : "");
    }
    return text + (cell.underline ? " underline" : "") + (cell.reverse ? " reverse" : "");
}

// How a PC cell must look on the terminal.
ModelTerminal::Cell expectedCell(ColourDepth depth, uint8_t character, uint8_t attribute,
                                 bool& blank, const std::array<std::string, 256>* glyphs) {
    ModelTerminal::Cell cell;
    // The mask 77h drops intensity (08h) and blinking (80h), so 00h, 08h, 80h and 88h are all
    // invisible on monochrome, whatever the character.
    const bool invisible = depth == ColourDepth::kMonochrome && (attribute & 0x77) == 0;
    blank = character == 0x00 || character == 0x20 || character == 0xFF || invisible;
    cell.glyph = blank ? " " : glyphs != nullptr ? (*glyphs)[character] : cp437ToUtf8(character);
    if (depth == ColourDepth::kMonochrome) {
        // Reverse takes precisely 70h under the mask: 78h and F0h are reverse too, 17h is not.
        // Underline needs a low part of 1 and excludes the two cases before it.
        cell.reverse = (attribute & 0x77) == 0x70;
        cell.underline = !cell.reverse && !invisible && (attribute & 0x07) == 0x01;
        cell.bold = (attribute & 0x08) != 0;
        cell.blink = (attribute & 0x80) != 0;
    } else if (depth == ColourDepth::kAnsi16) {
        // Attribute 1Eh gives foreground 8 + 3 = 11, bright yellow, and background 4, blue. The
        // background is masked to three bits because bit 7 is blinking, not a bright background.
        cell.foreground = (attribute & 0x08 ? 8 : 0) + kAnsiOfPc[attribute & 7];
        cell.background = kAnsiOfPc[(attribute >> 4) & 7];
        cell.blink = (attribute & 0x80) != 0;
    } else {
        // Adding 256 keeps 24-bit colours apart from the 16 numbered ones: true black is 256, ANSI
        // black 0, so a colour sent in the wrong form does not compare equal.
        cell.foreground = 256 + kPaletteRgb[attribute & 15];
        cell.background = 256 + kPaletteRgb[(attribute >> 4) & 7];
        cell.blink = (attribute & 0x80) != 0;
    }
    return cell;
}

// Every visible cell of the terminal looks as the frame says.
void expectShows(const ModelTerminal& terminal, ColourDepth depth, const ScreenFrame& frame,
                 int rows = 25, int columns = 80,
                 const std::array<std::string, 256>* glyphs = nullptr) {
    // Both loops stop after three wrong cells, since one misplaced move can spoil the rest of the
    // screen and would flood the output.
    int wrong = 0;
    for (int row = 0; row < rows && wrong < 3; ++row) {
        for (int column = 0; column < columns && wrong < 3; ++column) {
            // The page is 80 columns wide even when the terminal is narrower, so the index uses 80
            // and not the columns parameter.
            const int cell = row * 80 + column;
            bool blank = false;
            const ModelTerminal::Cell wanted =
                expectedCell(depth, frame.page[cell * 2], frame.page[cell * 2 + 1], blank, glyphs);
            const std::string shown = describe(terminal.at(row, column), blank);
            if (shown != describe(wanted, blank)) {
                ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": shows "
                              << shown << ", wanted " << describe(wanted, blank);
                ++wrong;
            }
        }
    }
}

// The next screen of a random but screen-like sequence: clears, filled windows, lines of text,
// single cells.
void changeFrame(ScreenFrame& frame, uint32_t& seed) {
    // A linear congruential generator that relies on unsigned wraparound. The low bits of such a
    // generator repeat after short periods, so the number is taken from bit 16 upwards. The seed
    // is the caller's and moves on with each draw, which makes successive calls continue one
    // sequence.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    const int kind = next(10);
    // One time in four any attribute, otherwise grey on one of the eight backgrounds, 07h to 77h,
    // so that neighbouring changes often share colours as on a real screen.
    const uint8_t attribute =
        static_cast<uint8_t>(next(4) == 0 ? next(256) : 0x07 + 0x10 * next(8));
    if (kind == 0) {
        frame = blankFrame(attribute);
    } else if (kind < 4) {
        const int top = next(25), left = next(80);
        // The ranges keep the window on the screen and are never zero, which the remainder in next
        // needs: for top 24 the call is next(1), giving a window one row high.
        const int bottom = top + next(25 - top), right = left + next(80 - left);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                put(frame, row + 1, column + 1, kind == 3 ? 0xB0 : 0x20, attribute);
            }
        }
    } else if (kind < 8) {
        const int row = next(25), left = next(80), length = 1 + next(40);
        for (int column = left; column < std::min(80, left + length); ++column) {
            // A quarter of the characters are 20h, FFh or 00h, which all look blank, so the runs
            // mix blanks of different codes with letters and, one time in twelve, codes from 80h
            // up.
            const int pick = next(12);
            const uint8_t character = pick == 0   ? 0x20
                                      : pick == 1 ? 0xFF
                                      : pick == 2 ? 0x00
                                      : pick == 3 ? static_cast<uint8_t>(0x80 + next(128))
                                                  : static_cast<uint8_t>('a' + next(26));
            put(frame, row + 1, column + 1, character, attribute);
        }
    } else {
        put(frame, next(25) + 1, next(80) + 1, static_cast<uint8_t>('A' + next(26)), attribute);
    }
}

TerminalFeatures rawXtermFeatures() {
    TerminalFeatures raw;
    // A line feed then moves straight down instead of also returning to column 1, so the renderer
    // has to choose its moves to the next row differently.
    raw.newlineKeepsColumn = true;
    return raw;
}

TEST(ScreenRenderer, TheTerminalShowsEveryFrameExactly) {
    struct Terminal {
        const char* name;
        ColourDepth depth;
        TerminalFeatures features;
        int rows, columns;
    };
    const Terminal terminals[] = {
        {"xterm, 16 colours", ColourDepth::kAnsi16, TerminalFeatures(), 25, 80},
        {"xterm, 24-bit colour", ColourDepth::kTrueColour, TerminalFeatures(), 25, 80},
        {"tmux: no bce, no ech, autowrap stays on", ColourDepth::kAnsi16, tmuxFeatures(), 25, 80},
        {"vt100: monochrome, no bce, no ech", ColourDepth::kMonochrome, vt100Features(), 25, 80},
        {"a smaller xterm", ColourDepth::kAnsi16, TerminalFeatures(), 20, 60},
        {"xterm with output processing off", ColourDepth::kAnsi16, rawXtermFeatures(), 25, 80},
        {"a wider tmux", ColourDepth::kAnsi16, tmuxFeatures(), 30, 100},
        {"xterm without UTF-8", ColourDepth::kAnsi16, withoutUtf8(TerminalFeatures()), 25, 80},
        {"vt100 without UTF-8", ColourDepth::kMonochrome, vt100WithoutUtf8(), 25, 80},
        {"without UTF-8 or line graphics", ColourDepth::kAnsi16, asciiOnly(), 25, 80},
    };
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.name);
        ScreenRenderer renderer(t.depth, t.features);
        // The size must be set before the first update, which would otherwise paint for the
        // default size.
        renderer.setTerminalSize(t.rows, t.columns);
        // The model has to know about background colour erase: with it, erased cells take the
        // current background, and without it a renderer that erased in colour would leave the
        // wrong background behind.
        ModelTerminal terminal(t.rows, t.columns, t.features.backColourErase);
        terminal.setUtf8(t.features.utf8);
        const std::array<std::string, 256> glyphs = shownGlyphs(t.features);
        ScreenFrame frame = blankFrame();
        // Each terminal gets the same seed, and the loop ends at the first failure, because later
        // steps build on a screen that is already wrong.
        uint32_t seed = 2024;
        for (int step = 0; step < 300 && !testing::Test::HasFailure(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            changeFrame(frame, seed);
            terminal.feed(renderer.update(frame));
            // On a terminal larger than the PC's screen only the 25x80 part is compared; on a
            // smaller one only what fits.
            expectShows(terminal, t.depth, frame, std::min(t.rows, 25), std::min(t.columns, 80),
                        &glyphs);
            // Autowrap goes off before the last column is written, where the terminal can.
            EXPECT_FALSE(terminal.wroteLastColumnWithAutowrap() && !t.features.autowrapOff.empty());
            EXPECT_EQ(renderer.update(frame), "") << "an unchanged screen costs nothing";
        }
    }
}

TEST(ScreenRenderer, ChangedCellsAreSentWithTheirColoursAndTheShortestMoves) {
    struct Case {
        const char* name;
        ColourDepth depth;
        std::vector<std::tuple<int, int, uint8_t, uint8_t>> cells; // row, column, char, attr
        std::string expected;
    };
    const Case cases[] = {
        {"one cell, yellow on blue", ColourDepth::kAnsi16, {{1, 1, 'A', 0x1E}}, "\x1b[93;44mA"},
        {"a short gap is rewritten rather than skipped",
         ColourDepth::kAnsi16,
         {{1, 1, 'A', 0x07}, {1, 4, 'B', 0x07}},
         "A  B"},
        {"a long gap is skipped with a relative move",
         ColourDepth::kAnsi16,
         {{3, 1, 'A', 0x07}, {3, 40, 'B', 0x07}},
         "\n\nA\x1b[38CB"},
        {"next row from column 1 with CR LF, autowrap off before the last column",
         ColourDepth::kAnsi16,
         {{3, 80, 'A', 0x07}, {4, 1, 'B', 0x07}},
         "\x1b[3;80H\x1b[?7lA\r\nB"},
        {"blinking light red", ColourDepth::kAnsi16, {{2, 1, 'X', 0x8C}}, "\n\x1b[91;5mX"},
        {"blink off again by a reset, which the terminals' entries have (no SGR 25)",
         ColourDepth::kAnsi16,
         {{2, 1, 'X', 0x8C}, {2, 2, 'Y', 0x0C}},
         "\n\x1b[91;5mX\x1b[0;91;40mY"},
        {"a blank keeps the foreground, changes only the background",
         ColourDepth::kAnsi16,
         {{5, 1, 'Z', 0x0A}, {5, 2, ' ', 0x40}},
         "\x1b[5H\x1b[92mZ\x1b[41m "},
        {"exact palette in 24-bit colour",
         ColourDepth::kTrueColour,
         {{1, 1, 'A', 0x4E}},
         "\x1b[38;2;255;255;85;48;2;170;0;0mA"},
        {"brown is 170,85,0",
         ColourDepth::kTrueColour,
         {{1, 1, 'b', 0x06}},
         "\x1b[38;2;170;85;0mb"},
        {"code page 437 glyphs as UTF-8",
         ColourDepth::kAnsi16,
         {{1, 1, 0x01, 0x07}, {1, 2, 0xC9, 0x07}, {1, 3, 0xFE, 0x07}},
         "\xE2\x98\xBA\xE2\x95\x94\xE2\x96\xA0"},
        {"monochrome attributes",
         ColourDepth::kMonochrome,
         {{1, 1, 'U', 0x01},
          {1, 2, 'R', 0x70},
          {1, 3, 'B', 0x0F},
          {1, 4, 'K', 0x87},
          {1, 5, 'I', 0x00},
          {1, 6, 'V', 0x09}},
         "\x1b[4mU\x1b[0;7mR\x1b[0;1mB\x1b[0;5mK \x1b[0;1;4mV"},
        {"invisible attributes cost nothing on a blank screen",
         ColourDepth::kMonochrome,
         {{1, 1, 'a', 0x00}, {1, 2, 'b', 0x08}, {1, 3, 'c', 0x80}, {1, 4, 'd', 0x88}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFrame frame;
        ScreenRenderer renderer = paintedRenderer(c.depth, frame);
        for (const auto& [row, column, character, attribute] : c.cells) {
            put(frame, row, column, character, attribute);
        }
        // The whole string is compared, so a needless move or colour change fails even if the
        // screen would look right.
        EXPECT_EQ(renderer.update(frame), c.expected);
        EXPECT_EQ(renderer.update(frame), "") << "an unchanged screen costs nothing";
    }
}

// Without UTF-8, box lines (double ones as single), shades and the alternate set's symbols go by
// the terminal's alternate character set as acsc names them, the rest as the nearest ASCII; a
// terminal without an alternate set gets ASCII for all. The terminal is given it back in ASCII.
TEST(ScreenRenderer, WithoutUtf8LineGraphicsGoByTheAlternateSetElseAscii) {
    struct Case {
        const char* name;
        TerminalFeatures features;
        std::string row;     // what row 1 gets for the glyphs below, after the first style
        std::string restore; // what the restore bytes end with before the cursor position
    };
    // A double-line corner, line and corner, a blank, a letter, e acute, a shade, a single-line
    // tee, a block and a smiling face.
    const std::string glyphs = "\xC9\xCD\xBB A\x82\xB0\xC3\xDB\x01";
    // The double corner, line and corner become l, q, k between the switches into and out of the
    // alternate set; the block and the face have no symbol there and go as # and @. The vt100 row
    // is split after \x0e because the a that follows would be read as another hex digit of the
    // escape.
    const Case cases[] = {
        {"xterm", withoutUtf8(TerminalFeatures()), "\x1b(0lqk\x1b(B Ae\x1b(0at\x1b(B#@",
         "\x1b[2 q\x1b(B"},
        {"vt100", vt100WithoutUtf8(),
         "\x0elqk\x0f Ae\x0e"
         "at\x0f#@",
         "\x0f"},
        {"no alternate set", asciiOnly(), "+-+ Ae#+#@", "\x1b[2 q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRenderer renderer(ColourDepth::kAnsi16, c.features);
        ScreenFrame frame = blankFrame();
        for (size_t i = 0; i < glyphs.size(); ++i) {
            put(frame, 1, static_cast<int>(i) + 1, static_cast<uint8_t>(glyphs[i]), 0x07);
        }
        const std::string bytes = renderer.update(frame);
        // Searched for rather than compared, as the clearing of the screen comes before the row
        // and the hiding of the cursor after it.
        EXPECT_NE(bytes.find(c.row), std::string::npos) << testing::PrintToString(bytes);
        if (!c.features.enableAlternate.empty()) {
            EXPECT_NE(bytes.find(c.features.enableAlternate), std::string::npos);
        }
        // The last update leaves the alternate set where its last glyph went in it.
        put(frame, 1, 20, 0xB0, 0x07);
        // The shade put last switches into the alternate set, so finish has to switch out again
        // after it; otherwise the shell's text would come out as line graphics.
        const std::string last = renderer.finish(frame, 2, 1);
        if (!c.features.exitAlternate.empty()) {
            const size_t shade = last.find(c.features.enterAlternate);
            ASSERT_NE(shade, std::string::npos) << testing::PrintToString(last);
            EXPECT_NE(last.find(c.features.exitAlternate, shade), std::string::npos)
                << testing::PrintToString(last);
        }
        const std::string restore = terminalRestoreBytes(c.features, 1, 1);
        // The position \x1b[1;1H is 6 bytes long; it is checked first so that cutting 6 bytes
        // below leaves what precedes it.
        ASSERT_TRUE(restore.ends_with("\x1b[1;1H"));
        EXPECT_TRUE(restore.substr(0, restore.size() - 6).ends_with(c.restore))
            << testing::PrintToString(restore);
    }
}

TEST(ScreenRenderer, FirstUpdateClearsAndShowsEveryGlyph) {
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    ModelTerminal terminal(25, 80, true);
    ScreenFrame frame = blankFrame();
    for (int code = 0; code < 256; ++code) {
        // The 256 codes fill rows 1 to 3 and 16 cells of row 4, so glyphs reach column 80 three
        // times.
        frame.page[code * 2] = static_cast<uint8_t>(code);
    }
    const std::string bytes = renderer.update(frame);
    // rfind from position 0 tests for a prefix.
    ASSERT_EQ(bytes.rfind(kColourStart, 0), 0u);
    terminal.feed(bytes);
    expectShows(terminal, ColourDepth::kAnsi16, frame);
    // The hidden BIOS cursor is hidden in the terminal too, once.
    EXPECT_FALSE(terminal.cursorVisible());
    // The first place it is found is also the last 6 bytes, so it is sent once, and after the
    // drawing.
    EXPECT_EQ(bytes.find("\x1b[?25l"), bytes.size() - 6);
    // Glyphs reach the last column: autowrap goes off once, just before the first of them.
    EXPECT_FALSE(terminal.autowrap());
    EXPECT_FALSE(terminal.wroteLastColumnWithAutowrap());
    EXPECT_EQ(bytes.find("\x1b[?7l"), bytes.rfind("\x1b[?7l"));
}

TEST(ScreenRenderer, TheIntroFirstScreenCostsNoMoreThanItsFloor) {
    // Colour set, the screen erased, one absolute move to the first line, the next one by a line
    // feed and a move left; no autowrap change, since nothing reaches the last column.
    ScreenRenderer renderer(ColourDepth::kAnsi16, rawXtermFeatures());
    ModelTerminal terminal(25, 80, true);
    ScreenFrame frame = blankFrame();
    const std::string adapter = "ColorVGA video card detected";
    const std::string offer = "Press <F1> key to change setup colours";
    for (size_t i = 0; i < offer.size(); ++i) {
        if (i < adapter.size()) {
            put(frame, 1, 19 + static_cast<int>(i), static_cast<uint8_t>(adapter[i]), 0x07);
        }
        put(frame, 2, 19 + static_cast<int>(i), static_cast<uint8_t>(offer[i]), 0x07);
    }
    const std::string bytes = renderer.update(frame);
    // The row left out of the move means row 1. The first text is 28 characters, so it ends at
    // column 47; the line feed keeps that column and 28 to the left is column 19 again.
    EXPECT_EQ(bytes, kColourErase + "\x1b[;19H" + adapter + "\n\x1b[28D" + offer + "\x1b[?25l");
    // 14 for colour and erasing, 6 for the move, 28 of text, 1 + 5 to the next line, 38 of text, 6
    // to hide the cursor.
    EXPECT_EQ(bytes.size(), 98u);
    terminal.feed(bytes);
    expectShows(terminal, ColourDepth::kAnsi16, frame);
}

TEST(ScreenRenderer, TheLastUpdateGivesTheTerminalBackWithoutRepeatingItself) {
    struct Case {
        const char* what;
        ColourDepth depth;
        bool cursorVisible, lastColumn;
        int row, column;      // where the terminal is left
        std::string expected; // after the frame's own cells
    };
    // Only what the renderer has changed is undone: the shape is reset where a visible cursor had
    // been given one, autowrap is switched on where a glyph in column 80 had switched it off, and
    // a cursor that is already visible is not shown again.
    const Case cases[] = {
        {"hidden cursor: shown, attributes off", ColourDepth::kAnsi16, false, false, 3, 1,
         "\r\n\x1b[m\x1b[?12l\x1b[?25h"},
        {"shown cursor in its shape: the shape reset, not shown again", ColourDepth::kAnsi16, true,
         false, 3, 1, "\r\n\x1b[m\x1b[2 q"},
        {"autowrap turned off: on again", ColourDepth::kAnsi16, false, true, 3, 1,
         "\r\n\x1b[m\x1b[?7h\x1b[?12l\x1b[?25h"},
        {"monochrome in the normal style: no attribute change", ColourDepth::kMonochrome, false,
         false, 3, 1, "\r\n\x1b[?12l\x1b[?25h"},
        {"elsewhere: one move", ColourDepth::kAnsi16, true, false, 20, 5,
         "\x1b[20;5H\x1b[m\x1b[2 q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRenderer renderer(c.depth);
        ModelTerminal terminal(25, 80, true);
        // Below the change just drawn: back to column 1 of the next row.
        ScreenFrame frame = blankFrame();
        put(frame, 2, 1, 'A', 0x07);
        if (c.lastColumn) {
            put(frame, 1, 80, 'Z', 0x07);
        }
        frame.cursorVisible = c.cursorVisible;
        frame.cursorRow = 2; // 0-based: row 3, column 1
        terminal.feed(renderer.update(frame));
        put(frame, 2, 2, 'B', 0x07);
        const std::string bytes = renderer.finish(frame, c.row, c.column);
        ASSERT_NE(bytes.find('B'), std::string::npos) << "the frame's change comes first";
        // What comes before the B depends on where the first update left the cursor, so only the
        // bytes after it are compared.
        EXPECT_EQ(bytes.substr(bytes.find('B') + 1), c.expected);
        terminal.feed(bytes);
        expectShows(terminal, c.depth, frame);
        EXPECT_TRUE(terminal.autowrap());
        EXPECT_TRUE(terminal.cursorVisible());
        // The model counts rows and columns from 0, finish from 1.
        EXPECT_EQ(terminal.row(), c.row - 1);
        EXPECT_EQ(terminal.column(), c.column - 1);
    }
}

TEST(ScreenRenderer, CursorFollowsTheBiosCursorAndItsShape) {
    ScreenFrame frame;
    ScreenRenderer renderer = paintedRenderer(ColourDepth::kAnsi16, frame);
    frame.cursorVisible = true;
    frame.cursorRow = 4;
    frame.cursorColumn = 9;
    frame.cursorUnderline = true;
    // The BIOS position is 0-based, so row 4, column 9 becomes 5;10. Shape and position are sent
    // before the cursor is shown, so it does not appear in the wrong place first.
    EXPECT_EQ(renderer.update(frame), "\x1b[3 q\x1b[5;10H\x1b[?12l\x1b[?25h");
    frame.cursorUnderline = false;
    EXPECT_EQ(renderer.update(frame), "\x1b[1 q");
    // Drawing elsewhere brings the cursor back to where the BIOS has it.
    put(frame, 5, 12, 'x', 0x07);
    // From column 10 the two blanks are rewritten to reach column 12; after the x the cursor is in
    // column 13, and three backspaces are shorter than any other move back.
    EXPECT_EQ(renderer.update(frame), "  x\b\b\b");
    frame.cursorVisible = false;
    EXPECT_EQ(renderer.update(frame), "\x1b[?25l");
    EXPECT_EQ(renderer.update(frame), "");

    // The high byte is the first line and the low byte the last. The flag tells the monochrome
    // adapter's taller cell, where 0B0Ch is the underline that 0607h is on a colour one.
    EXPECT_TRUE(cursorShapeIsUnderline(0x0607, false));
    EXPECT_FALSE(cursorShapeIsUnderline(0x0307, false));
    EXPECT_TRUE(cursorShapeIsUnderline(0x0B0C, true));
    EXPECT_FALSE(cursorShapeIsUnderline(0x060C, true));
}

TEST(ScreenRenderer, WhatTheTerminalLacksIsNotSent) {
    // vt100: no cursor visibility, no cursor shape; autowrap can be turned off.
    ScreenRenderer vt100(ColourDepth::kMonochrome, vt100Features());
    ScreenFrame frame = blankFrame();
    put(frame, 1, 1, 'A', 0x07);
    frame.cursorVisible = true;
    frame.cursorRow = 1;
    // The cursor still goes to row 2, column 1, by CR LF, although no sequence exists to show it;
    // hiding it below therefore costs nothing.
    EXPECT_EQ(vt100.update(frame), "\x1b[m\x1b[H\x1b[JA\r\n");
    frame.cursorVisible = false;
    EXPECT_EQ(vt100.update(frame), "");
    // These bytes depend on no renderer, so they assume nothing about its state: the CAN byte
    // (18h) cancels an escape sequence cut off halfway, then each thing the terminal can change is
    // put back.
    EXPECT_EQ(terminalRestoreBytes(vt100Features(), 3, 1), "\x18\x1b[0m\x1b[?7h\x1b[3;1H");

    // tmux: autowrap cannot be turned off, so none is sent, and after the last column only an
    // absolute move is sure.
    ScreenRenderer tmux(ColourDepth::kAnsi16, tmuxFeatures());
    tmux.setTerminalSize(2, 4);
    ScreenFrame small = blankFrame();
    put(small, 1, 4, 'x', 0x07);
    put(small, 2, 1, 'y', 0x07);
    // Without background colour erase the cleared cells do not count as white on black, so all
    // eight cells are written, blanks included. The x lands in the last column with autowrap on,
    // where the cursor's position is uncertain, hence the absolute move to row 2.
    EXPECT_EQ(tmux.update(small), "\x1b[m\x1b[H\x1b[J\x1b[0;37;40m   x\x1b[2Hy   \x1b[?25l");
    EXPECT_EQ(terminalRestoreBytes(tmuxFeatures(), 1, 1),
              "\x18\x1b[0m\x1b[34h\x1b[?25h\x1b[2 q\x1b[1;1H");
    EXPECT_EQ(terminalRestoreBytes(1, 1), "\x18\x1b[0m\x1b[?7h\x1b[?12l\x1b[?25h\x1b[2 q\x1b[1;1H");

    EXPECT_EQ(withParameter("\x1b[%p1%dX", 12), "\x1b[12X");
    EXPECT_EQ(withParameter("\x1b[%i%p1%dX", 12), "") << "forms it cannot expand are not sent";
    EXPECT_EQ(withParameter("", 12), "");
}

TEST(ScreenRenderer, BlanksAreErased) {
    struct Case {
        const char* name;
        ColourDepth depth;
        TerminalFeatures features;
        std::string before; // text on row 3 from column 1, white on black
        std::vector<std::tuple<int, int, uint8_t, uint8_t>> cells; // then these cells
        std::string expected;
    };
    // In the first case the text ends at column 16, so the cursor is in 17 and 13 to the left is
    // column 4, where erasing starts. In the second it is in column 27, and 23 to the left is the
    // first of the 20 x characters.
    const Case cases[] = {
        {"the end of a row, to the line end",
         ColourDepth::kAnsi16,
         TerminalFeatures(),
         "abcdefghijklmnop",
         {{3, 4, ' ', 0x07}, {3, 16, ' ', 0x07}},
         "\x1b[13D\x1b[K"},
        {"a run inside a row, a number of cells",
         ColourDepth::kAnsi16,
         TerminalFeatures(),
         "abc" + std::string(20, 'x') + "def",
         {},
         "\x1b[23D\x1b[20X"},
        {"in a background colour, with background colour erase",
         ColourDepth::kAnsi16,
         TerminalFeatures(),
         "",
         {{3, 70, ' ', 0x17}, {3, 80, ' ', 0x17}},
         "\x1b[3;70H\x1b[44m\x1b[K"},
        {"without background colour erase a background is drawn",
         ColourDepth::kAnsi16,
         tmuxFeatures(),
         "",
         {{3, 77, ' ', 0x17}, {3, 78, ' ', 0x17}, {3, 79, ' ', 0x17}, {3, 80, ' ', 0x17}},
         "\x1b[3;77H\x1b[44m    "},
        {"monochrome: to the line end in the normal style",
         ColourDepth::kMonochrome,
         vt100Features(),
         "",
         {{3, 1, 'B', 0x70}, {3, 2, 'C', 0x70}, {3, 3, 'D', 0x70}, {3, 4, 'E', 0x70}},
         "\r\x1b[C\x1b[m\x1b[K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRenderer renderer(c.depth, c.features);
        ModelTerminal terminal(25, 80, c.features.backColourErase);
        ScreenFrame frame = blankFrame();
        for (size_t i = 0; i < c.before.size(); ++i) {
            put(frame, 3, 1 + static_cast<int>(i), static_cast<uint8_t>(c.before[i]), 0x07);
        }
        // The monochrome case starts from reverse text, so its row has something to erase.
        for (const auto& [row, column, character, attribute] : c.cells) {
            if (c.depth == ColourDepth::kMonochrome) {
                put(frame, row, column, character, attribute);
            }
        }
        // The depth in the loop's condition makes this run for the monochrome case alone: it fills
        // the rest of row 3 with reverse text.
        for (int column = 5; c.depth == ColourDepth::kMonochrome && column <= 80; ++column) {
            put(frame, 3, column, 'r', 0x70);
        }
        terminal.feed(renderer.update(frame));
        if (c.depth == ColourDepth::kMonochrome) {
            for (int column = 2; column <= 80; ++column) {
                put(frame, 3, column, ' ', 0x07);
            }
        } else {
            // Starts at column 4, so the first three letters stay. Either the x run is blanked,
            // or, in a case with two cells, all the rest of the text.
            for (size_t i = 3; i < c.before.size(); ++i) {
                if (c.before[i] == 'x' || c.cells.size() == 2) {
                    put(frame, 3, 1 + static_cast<int>(i), ' ', 0x07);
                }
            }
            for (const auto& [row, column, character, attribute] : c.cells) {
                // Two cells in a case stand for a blank run up to column 80; with any other number
                // just the named cells are set.
                for (int col = column; c.cells.size() == 2 && col <= 80; ++col) {
                    put(frame, row, col, character, attribute);
                }
                put(frame, row, column, character, attribute);
            }
        }
        const std::string bytes = renderer.update(frame);
        EXPECT_EQ(bytes, c.expected);
        terminal.feed(bytes);
        expectShows(terminal, c.depth, frame);
    }
}

TEST(ScreenRenderer, AMostlyBlankScreenIsClearedFirst) {
    // The dialogue's full screen of text, then the banner: four short lines on a cleared screen.
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    ModelTerminal terminal(25, 80, true);
    ScreenFrame frame = blankFrame(0x07);
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 40; ++column) {
            put(frame, row, column, static_cast<uint8_t>('a' + row % 26), 0x07);
        }
    }
    terminal.feed(renderer.update(frame));
    frame = blankFrame(0x07);
    const std::string loading = "Loading  DAXO";
    for (size_t i = 0; i < loading.size(); ++i) {
        put(frame, 11, 34 + static_cast<int>(i), static_cast<uint8_t>(loading[i]), 0x07);
    }
    const std::string bytes = renderer.update(frame);
    // No colour change and no home: the terminal is already in 07h, and the first text needs an
    // absolute move anyway. Four bytes of clearing replace the erasing of 24 rows one by one.
    EXPECT_EQ(bytes, "\x1b[2J\x1b[11;34H" + loading);
    terminal.feed(bytes);
    expectShows(terminal, ColourDepth::kAnsi16, frame);
}

TEST(ScreenRenderer, SmallTerminalShowsWhatFits) {
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    renderer.setTerminalSize(20, 60);
    ScreenFrame frame = blankFrame();
    put(frame, 1, 61, 'Z', 0x07);
    put(frame, 25, 80, 'Z', 0x07);
    put(frame, 20, 60, 'L', 0x07);
    frame.cursorVisible = true;
    frame.cursorRow = 22; // outside: hidden
    const std::string bytes = renderer.update(frame);
    // Of the three cells only row 20, column 60 is on this terminal. It is the last column here,
    // so autowrap goes off for it as it would for column 80 on a full-size one.
    EXPECT_EQ(bytes, kColourErase + "\x1b[20;60H\x1b[?7lL\x1b[?25l");
    put(frame, 21, 1, 'Q', 0x07);
    EXPECT_EQ(renderer.update(frame), "");
    // The cell beside the last column: the cursor stays in the last column after drawing it.
    put(frame, 20, 59, 'M', 0x07);
    put(frame, 20, 60, 'N', 0x07);
    // With autowrap off the cursor stayed on the L in column 60, so one backspace reaches column
    // 59.
    EXPECT_EQ(renderer.update(frame), "\bMN");
}

TEST(ScreenRenderer, ResizeRepaintsEverything) {
    ScreenFrame frame;
    ScreenRenderer renderer = paintedRenderer(ColourDepth::kAnsi16, frame);
    put(frame, 2, 2, 'k', 0x07);
    renderer.update(frame);
    renderer.setTerminalSize(30, 100);
    // A new size makes the renderer forget what the terminal shows, including the cursor's state,
    // so even the hiding of the cursor is sent again.
    EXPECT_EQ(renderer.update(frame), kColourErase + "\x1b[2;2Hk\x1b[?25l");
}

TEST(ScreenRenderer, ByteBudgets) {
    // A typical screen: text in one colour on a blue background.
    ScreenRenderer renderer(ColourDepth::kAnsi16);
    ScreenFrame text = blankFrame(0x1F);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 60; ++column) {
            put(text, row, column, static_cast<uint8_t>('a' + (row + column) % 26), 0x1F);
        }
    }
    const size_t textRepaint = renderer.update(text).size();
    // 1500 is one byte for each of the 25 x 60 letters, 25 * 4 allows a short move for each row,
    // and the last 6 are the bytes that hide the cursor.
    EXPECT_LE(textRepaint, kColourStart.size() + 1500 + 25 * 4 + 16 + 6);

    // One changed cell anywhere costs a cursor move, an attribute change and the glyph; the
    // first one in the last column turns autowrap off as well.
    for (const auto& [row, column] : {std::pair{1, 1}, {13, 40}, {25, 80}, {7, 3}, {2, 80}}) {
        put(text, row, column, 0xDB, 0x4E);
        const size_t cost = renderer.update(text).size();
        // Only the first visit to column 80 pays these 5 bytes; autowrap is still off when the
        // loop comes to row 2, column 80.
        const size_t autowrapOff = row == 25 && column == 80 ? 5 : 0;
        // The worst move, \x1b[25;80H, takes 8 bytes, a change of both colours such as \x1b[93;41m
        // another 8, and the full block 3 in UTF-8.
        EXPECT_LE(cost, 8u + 8u + 3u + autowrapOff) << row << "," << column;
        std::printf("one changed cell at %d,%d: %zu bytes\n", row, column, cost);
        put(text, row, column, 'x', 0x1F);
        // Brings the renderer up to date with the restored cell, so that the next round again
        // measures one changed cell.
        renderer.update(text);
    }

    // A busy screen: every cell another glyph and attribute.
    ScreenRenderer busyRenderer(ColourDepth::kAnsi16);
    ScreenFrame busy = blankFrame();
    uint32_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245 + 12345;
        busy.page[i * 2] = static_cast<uint8_t>(seed >> 16);
        busy.page[i * 2 + 1] = static_cast<uint8_t>(seed >> 8);
    }
    // The bound below adds two bytes for each of the 24 row breaks and 6 for hiding the cursor to
    // the cost of the cells.
    const size_t busyRepaint = busyRenderer.update(busy).size();
    // Worst case per cell: a glyph of 3 bytes and fg, bg and blink changed.
    EXPECT_LE(busyRepaint, kColourStart.size() + 2000 * (3 + 12) + 24 * 2 + 6);
    std::printf("full repaint: text screen %zu bytes, busy screen %zu bytes\n", textRepaint,
                busyRepaint);
}

TEST(ScreenRenderer, MonochromeRepaintDrawsOnlyWhatTheClearedScreenDoesNotShow) {
    // The monochrome branch's screen: two lines of normal text, the rest normal blanks.
    ScreenRenderer renderer(ColourDepth::kMonochrome);
    ScreenFrame frame = blankFrame(0x07);
    const std::string line = "MDPA video card detected";
    for (size_t i = 0; i < line.size(); ++i) {
        put(frame, 1, 19 + static_cast<int>(i), static_cast<uint8_t>(line[i]), 0x07);
    }
    const std::string bytes = renderer.update(frame);
    EXPECT_EQ(bytes, kMonochromeErase + "\x1b[;19H" + line + "\x1b[?25l");
    // The page is the same, but the renderer no longer counts on what the terminal shows, so the
    // next update is a full one.
    renderer.invalidate();
    EXPECT_EQ(renderer.update(frame), bytes) << "a repaint after a resize or fg is the same";
}

} // namespace
