/*
 * Checks how boxes, filled regions, windows and recoloured regions land on an emulated PC text
 * screen, down to the order of the memory writes and the cursor position left behind. A test
 * builds a `DrawingConsole`, whose page starts as grey dots, and passes a lambda to `run`, which
 * executes it as the program. Inside the lambda a `WriteRecorder` logs the writes, and its list
 * must be copied out before it goes out of scope. Afterwards the test reads characters and
 * attributes back from `console.pc`. Drawing calls that fail end the program with a `ProgramExit`,
 * seen as an ended outcome with status 1 and a captured report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing.h"
#include "front_end.h"
#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// A program write, as segment and the cell it falls in (row and column of an 80-column page,
// 1-based) or its raw offset.
struct Write {
    uint16_t segment;
    uint16_t offset;
    // A row takes 160 bytes, a character and an attribute byte for each of 80 cells. Offset 658
    // gives 658 / 160 + 1 = row 5, and 659, the attribute byte of the same cell, gives the same
    // row. On a 40-column page the result would be wrong, so tests in those modes compare raw
    // offsets.
    int row() const { return offset / 160 + 1; }
    // Halving first drops the difference between character and attribute byte: 658 and 659 both
    // become 329, and 329 % 80 + 1 is column 10.
    int column() const { return offset / 2 % 80 + 1; }
};

// Records the program's memory writes while it is alive, whatever way the program ends.
class WriteRecorder {
  public:
    WriteRecorder() {
        // The callback holds `this`, so the recorder must stay at one address while it is
        // installed. The destructor takes the callback out again, also when a `ProgramExit`
        // unwinds the stack.
        hostWatchProgramWrites([this](uint16_t segment, uint16_t offset) {
            writes.push_back({segment, offset});
        });
    }
    ~WriteRecorder() { hostWatchProgramWrites(nullptr); }
    // Keeps the order of writing and any repeated cell, since tests compare both. The segment is
    // dropped.
    std::vector<std::pair<int, int>> cells() const {
        std::vector<std::pair<int, int>> result;
        for (const Write& w : writes) {
            result.emplace_back(w.row(), w.column());
        }
        return result;
    }
    std::vector<Write> writes;
};

// A console whose fatal-error report is captured rather than waiting for a key.
struct DrawingConsole : EmulatedConsole {
    explicit DrawingConsole(const AdapterConfig& config = AdapterConfig())
        : EmulatedConsole(config) {
        frontEnd.setRedirected(true);
        // Dots in attribute 0x07 make untouched cells recognisable: a blank drawn by a fill
        // differs from a cell that was left alone.
        pc.fillScreen('.', 0x07);
    }
};

// Builds the whole expected report, line ends included, because the tests compare it with all of
// the captured output.
std::string fatalReport(const char* message, const char* location) {
    return std::string("\r\n") + message + " in module DAXOINTR at address " + location + "\r\n";
}

// The common box is 11 columns by 4 rows, which leaves side cells in rows 6 and 7 and horizontal
// runs of 9 cells, columns 11 to 19.
const int16_t kLeft = 10, kRight = 20, kTop = 5, kBottom = 8;

TEST(DrawBox, DrawsCornersThenSidesRowByRowThenBothRuns) {
    DrawingConsole console;
    std::vector<std::pair<int, int>> written;
    console.run([&] {
        WriteRecorder recorder;
        const int16_t style = 1;
        DrawBox(kLeft, kRight, kTop, kBottom, style);
        // Copied here because the recorder is gone when the lambda returns, while the comparison
        // is made after the run.
        written = recorder.cells();
        // The bottom run ends its line, so the cursor stands at the start of the row below row 8.
        EXPECT_EQ(consoleRow(), 9);
        EXPECT_EQ(consoleColumn(), 1);
    });
    std::vector<std::pair<int, int>> expected = {{5, 10}, {5, 20}, {8, 10}, {8, 20},
                                                 {6, 10}, {6, 20}, {7, 10}, {7, 20}};
    // The top run comes first, then the bottom one, after all corners and sides. With the 8 cells
    // above this makes 26 writes, one for each printed cell.
    for (int row : {5, 8}) {
        for (int column = 11; column <= 19; ++column) {
            expected.emplace_back(row, column);
        }
    }
    EXPECT_EQ(written, expected);
    // The expected row is a full 80 columns: 9 dots, a corner, 9 line cells, a corner and 60 dots.
    // Comparing all of it also catches anything drawn outside the box.
    EXPECT_EQ(console.row(5), std::string(9, '.') + "\xDA" + std::string(9, '\xC4') + "\xBF" +
                                  std::string(60, '.'));
    EXPECT_EQ(console.pc.charAt(6, 10), 179);
    EXPECT_EQ(console.pc.charAt(7, 20), 179);
    // The string index counts from 0, so 9 is column 10, and 11 characters reach column 20.
    EXPECT_EQ(console.row(8).substr(9, 11), "\xC0" + std::string(9, '\xC4') + "\xD9");
    EXPECT_EQ(console.pc.charAt(6, 11), '.') << "the inside is not touched";
}

// Styles 1 and 2 give single and double lines and 3 gives blanks. For 33 and 255 the style number
// itself is the character code of all six pieces, so 33 draws '!'. The other styles listed must
// print nothing and leave the cursor where it was, without an error.
TEST(DrawBox, StyleChoosesTheOutlineOrNothing) {
    struct Case {
        int16_t style;
        const char* outline; // corners TL TR BL BR, vertical, horizontal; empty: nothing drawn
    };
    const Case cases[] = {
        {1, "\xDA\xBF\xC0\xD9\xB3\xC4"},
        {2, "\xC9\xBB\xC8\xBC\xBA\xCD"},
        {3, "      "},
        {33, "!!!!!!"},
        {255, "\xFF\xFF\xFF\xFF\xFF\xFF"},
        {0, ""},
        {4, ""},
        {32, ""},
        {-1, ""},
        {-32768, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        DrawingConsole console;
        size_t writes = 0;
        console.run([&] {
            // A position that drawing the box would not leave behind, so a style that draws
            // nothing can be told by the cursor still being at 3,7.
            locate(3, 7);
            WriteRecorder recorder;
            DrawBox(kLeft, kRight, kTop, kBottom, c.style);
            writes = recorder.writes.size();
            if (c.outline[0] == '\0') {
                EXPECT_EQ(consoleRow(), 3);
                EXPECT_EQ(consoleColumn(), 7);
            }
        });
        if (c.outline[0] == '\0') {
            EXPECT_EQ(writes, 0u);
            continue;
        }
        const auto at = [&](int row, int column) { return console.pc.charAt(row, column); };
        const std::string outline = c.outline;
        // The casts matter for codes above 127: where `char` is signed, 0xDA would be negative and
        // would not equal the unsigned code read from the screen.
        EXPECT_EQ(at(5, 10), static_cast<uint8_t>(outline[0]));
        EXPECT_EQ(at(5, 20), static_cast<uint8_t>(outline[1]));
        EXPECT_EQ(at(8, 10), static_cast<uint8_t>(outline[2]));
        EXPECT_EQ(at(8, 20), static_cast<uint8_t>(outline[3]));
        for (int row = 6; row <= 7; ++row) {
            EXPECT_EQ(at(row, 10), static_cast<uint8_t>(outline[4]));
            EXPECT_EQ(at(row, 20), static_cast<uint8_t>(outline[4]));
        }
        for (int column = 11; column <= 19; ++column) {
            EXPECT_EQ(at(5, column), static_cast<uint8_t>(outline[5]));
            EXPECT_EQ(at(8, column), static_cast<uint8_t>(outline[5]));
        }
    }
}

// The horizontal run is right - left - 1 cells long, so columns 10 and 11 give an empty run, which
// is allowed. The cursor ends on the row after `bottom` in each case, even when `bottom` is the
// upper row: with top 7 and bottom 5 it ends on row 6.
TEST(DrawBox, NarrowFlatAndUpsideDownBoxes) {
    struct Case {
        int16_t left, right, top, bottom;
        std::vector<std::string> rows; // rows 4-9 from column 9 on, 14 columns
        int cursorRow;
    };
    const Case cases[] = {
        // Adjacent columns: corners and sides, each run only ends its line.
        {10,
         11,
         5,
         8,
         {"..............", ".\xDA\xBF...........", ".\xB3\xB3...........", ".\xB3\xB3...........",
          ".\xC0\xD9...........", ".............."},
         9},
        // One row: the bottom corners and run overwrite the top ones.
        {10,
         14,
         6,
         6,
         {"..............", "..............", ".\xC0\xC4\xC4\xC4\xD9........", "..............",
          "..............", ".............."},
         7},
        // Bottom above top: the pieces go to the rows given, no sides.
        {10,
         13,
         7,
         5,
         {"..............", ".\xC0\xC4\xC4\xD9.........", "..............",
          ".\xDA\xC4\xC4\xBF.........", "..............", ".............."},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.right << "," << c.top << "," << c.bottom);
        DrawingConsole console;
        const ProgramOutcome result = console.run([&] {
            DrawBox(c.left, c.right, c.top, c.bottom, 1);
            EXPECT_EQ(consoleRow(), c.cursorRow);
            EXPECT_EQ(consoleColumn(), 1);
        });
        EXPECT_FALSE(result.ended);
        for (int row = 4; row <= 9; ++row) {
            // Index 8 is column 9, so the 14 characters cover columns 9 to 22 and include one
            // untouched column left of the box. Row 4 is the first entry of `rows`.
            EXPECT_EQ(console.row(row).substr(8, 14), c.rows[row - 4]) << "row " << row;
        }
    }
}

// Pins down how far each call gets before it fails. The cells written and the cursor position
// together show which step was refused, so moving a range check earlier or later in the drawing
// code breaks these cases even when the error stays the same.
TEST(DrawingFailures, EndTheProgramAfterTheStepsBeforeThem) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        const char* location;
        std::vector<std::pair<int, int>> written; // cells written before the failure
        std::pair<int, int> position;             // print position when it failed
    };
    const auto box = [](int16_t left, int16_t right, int16_t style) {
        // Captures by value because the returned function runs long after the parameters of `box`
        // are gone.
        return [=] { DrawBox(left, right, kTop, kBottom, style); };
    };
    const auto fill = [](int16_t left, int16_t right, int16_t top, int16_t bottom) {
        return [=] { FillRegion(left, right, top, bottom, byteStringOf("x")); };
    };
    // A box whose right equals its left asks for a run of 10 - 10 - 1 = -1 cells. That fails after
    // corners and sides, with the cursor still at 8,1 from the line end after row 7, so the length
    // is refused before the cursor moves to the run. A fill from 10 to 8 asks for 8 - 10 + 1 = -1
    // cells, but there the cursor has already been placed at 5,10. A column of 81 is refused only
    // when its own corner is due, so the corner at 5,70 is already drawn.
    const Case cases[] = {
        {"style above 255", box(10, 20, 256), "0010:0201", {}, {5, 10}},
        {"right equal to left",
         box(10, 10, 1),
         "0010:0202",
         {{5, 10}, {5, 10}, {8, 10}, {8, 10}, {6, 10}, {6, 10}, {7, 10}, {7, 10}},
         {8, 1}},
        {"right left of left",
         box(20, 10, 1),
         "0010:0202",
         {{5, 20}, {5, 10}, {8, 20}, {8, 10}, {6, 20}, {6, 10}, {7, 20}, {7, 10}},
         {8, 1}},
        {"box column beyond 80", box(70, 81, 1), "0001:0002", {{5, 70}}, {6, 1}},
        {"box row 0", [] { DrawBox(10, 20, 0, 5, 1); }, "0001:0002", {}, {1, 1}},
        {"negative fill width", fill(10, 8, 5, 6), "0010:0203", {}, {5, 10}},
        {"fill column 0", fill(0, 8, 5, 6), "0001:0002", {}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingConsole console;
        std::vector<std::pair<int, int>> written;
        const ProgramOutcome result = console.run([&] {
            WriteRecorder recorder;
            try {
                c.draw();
            } catch (const ProgramExit&) {
                // The recorder is destroyed as the exception leaves this lambda, so the list is
                // saved first. Rethrowing lets `run` see the program end as usual.
                written = recorder.cells();
                throw;
            }
        });
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(),
                  fatalReport("Illegal function call", c.location));
        EXPECT_EQ(written, c.written);
        // Read after the run: the position at the moment of failure is still there while `console`
        // lives.
        const std::pair<int, int> position(consoleRow(), consoleColumn());
        EXPECT_EQ(position, c.position);
    }
}

// Foreground 32 is refused, but only when the window's own colours are set. The shadow has already
// been laid by then, and its bottom right cell is 13,32: the window's corner 12,30 moved one row
// down and two columns right.
TEST(DrawingFailures, RefusedColourEndsTheWindowAfterItsShadow) {
    DrawingConsole console;
    const ProgramOutcome result = console.run([] { OpenWindow(10, 30, 5, 12, 1, 2, 32, 1); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(console.frontEnd.capturedOutput(), fatalReport("Illegal function call", "0001:0001"));
    EXPECT_EQ(console.pc.attrAt(13, 32), 0x08) << "the shadow was laid before the failure";
    EXPECT_EQ(console.pc.charAt(5, 10), '.') << "nothing of the window itself";
}

// The first character of a longer text is used, as is a single 0xB0. A lone 0xDB gives blanks
// instead, while 0xDB followed by another character is used as it stands. In "\xDBx" the escape
// ends before the x, which is not a hexadecimal digit, so the text has two characters.
TEST(FillRegion, FillCharacterComesFromTheFillText) {
    struct Case {
        std::string text;
        uint8_t fill;
    };
    const Case cases[] = {
        {"", ' '}, {"\xDB", ' '}, {"AB", 'A'}, {"\xDBx", 0xDB}, {"\xB0", 0xB0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DrawingConsole console;
        console.run([&] {
            // Foreground 14 on background 1 is 1 * 16 + 14 = 0x1E. The fill prints in the current
            // colours, so its cells must carry this attribute.
            setColour(14, 1);
            FillRegion(5, 9, 3, 4, byteStringOf(c.text.c_str()));
            EXPECT_EQ(consoleRow(), 5);
            EXPECT_EQ(consoleColumn(), 1);
        });
        // The loops take in a border of one cell around the region, so a fill that is one row or
        // column too large fails as well.
        for (int row = 2; row <= 5; ++row) {
            for (int column = 4; column <= 10; ++column) {
                const bool inside = row >= 3 && row <= 4 && column >= 5 && column <= 9;
                EXPECT_EQ(console.pc.charAt(row, column), inside ? c.fill : '.')
                    << row << "," << column;
                EXPECT_EQ(console.pc.attrAt(row, column), inside ? 0x1E : 0x07);
            }
        }
    }
}

TEST(FillRegion, EmptyAndOverlongRows) {
    {
        // Zero width: every row gets only its line end.
        DrawingConsole console;
        // The width is 9 - 10 + 1 = 0, which is accepted. Four line ends from row 3 on leave the
        // cursor on row 7.
        console.run([] {
            WriteRecorder recorder;
            FillRegion(10, 9, 3, 6, byteStringOf("x"));
            EXPECT_TRUE(recorder.writes.empty());
            EXPECT_EQ(consoleRow(), 7);
            EXPECT_EQ(consoleColumn(), 1);
        });
    }
    {
        // Top below bottom: nothing at all, not even a failing width.
        DrawingConsole console;
        const ProgramOutcome result = console.run([] {
            locate(2, 2);
            // The width would be 1 - 10 + 1 = -8, which fails once a row is printed. With no rows
            // it must not be evaluated, and the cursor must not move.
            FillRegion(10, 1, 7, 6, byteStringOf("x"));
            EXPECT_EQ(consoleRow(), 2);
            EXPECT_EQ(consoleColumn(), 2);
        });
        EXPECT_FALSE(result.ended);
    }
    {
        // A row of 300 cells is printed as one text: from column 1 it runs over 3 rows and 60
        // cells, then one line end.
        DrawingConsole console;
        console.run([] {
            // The right edge of 300 is not checked against the page: only the starting column is
            // given to the cursor. The 300 cells are 3 * 80 + 60, so rows 2 to 5 are used and the
            // line end leads to row 6.
            FillRegion(1, 300, 2, 2, byteStringOf("x"));
            EXPECT_EQ(consoleRow(), 6);
            EXPECT_EQ(consoleColumn(), 1);
        });
        for (int row = 2; row <= 4; ++row) {
            EXPECT_EQ(console.row(row), std::string(80, 'x'));
        }
        EXPECT_EQ(console.row(5), std::string(60, 'x') + std::string(20, '.'));
    }
}

// Checks all 2000 cells, so anything drawn outside the window and its shadow shows up. The
// window's colours, 1 * 16 + 15 = 0x1F, stay current after the call.
TEST(OpenWindow, ShadowedDoubleLineWindow) {
    DrawingConsole console;
    console.run([] {
        OpenWindow(10, 30, 5, 12, 1, 2, 15, 1);
        EXPECT_EQ(consoleAttribute(), 0x1F);
        EXPECT_EQ(consoleRow(), 13);
        EXPECT_EQ(consoleColumn(), 1);
    });
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            SCOPED_TRACE(testing::Message() << row << "," << column);
            const bool window = row >= 5 && row <= 12 && column >= 10 && column <= 30;
            // The shadow is the window's rectangle moved two columns right and one row down. Where
            // the two overlap, rows 6 to 12 and columns 12 to 30, the window wins because it is
            // drawn later, so `window` is tested first.
            const bool shadow = !window && row >= 6 && row <= 13 && column >= 12 && column <= 32;
            uint8_t character = '.';
            if (window) {
                const bool topOrBottom = row == 5 || row == 12;
                const bool side = column == 10 || column == 30;
                character = topOrBottom && side ? (row == 5 ? (column == 10 ? 0xC9 : 0xBB)
                                                            : (column == 10 ? 0xC8 : 0xBC))
                            : topOrBottom       ? 0xCD
                            : side              ? 0xBA
                                                : ' ';
            }
            EXPECT_EQ(console.pc.charAt(row, column), character);
            EXPECT_EQ(console.pc.attrAt(row, column), window ? 0x1F : shadow ? 0x08 : 0x07);
        }
    }
}

// A shadow value other than 1, even 2 or -1, gives no shadow. Style 4 is above zero but still
// gives no outline, as `DrawBox` draws nothing for it. The window is filled in its colours in
// every case, so its corner is then a blank with attribute 0x4E.
TEST(OpenWindow, ShadowOnlyForOneAndOutlineOnlyForStylesAboveZero) {
    struct Case {
        int16_t shadow, style;
        bool shadowed, outlined;
    };
    const Case cases[] = {
        {0, 1, false, true}, {2, 1, false, true},  {-1, 1, false, true},
        {1, 0, true, false}, {1, -1, true, false}, {1, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shadow " << c.shadow << " style " << c.style);
        DrawingConsole console;
        console.run([&] {
            OpenWindow(10, 20, 5, 8, c.shadow, c.style, 14, 4);
            EXPECT_EQ(consoleAttribute(), 0x4E);
        });
        // The window ends at row 8, column 20. 9,22 is the far corner of the shadow, and 6,21 lies
        // in its top row, just right of the window.
        EXPECT_EQ(console.pc.attrAt(9, 22), c.shadowed ? 0x08 : 0x07);
        EXPECT_EQ(console.pc.attrAt(6, 21), c.shadowed ? 0x08 : 0x07);
        EXPECT_EQ(console.pc.charAt(9, 22), '.') << "a shadow keeps the characters";
        EXPECT_EQ(console.pc.charAt(5, 10), c.outlined ? 0xDA : ' ');
        EXPECT_EQ(console.pc.attrAt(5, 10), 0x4E);
    }
}

TEST(SetRegionAttributes, FullScreenAndColourBits) {
    struct Case {
        int16_t foreground, background;
        uint8_t attribute;
    };
    // Each colour is cut to its low four bits before the two are joined. 16 on 9 gives 0x90, where
    // adding 9 * 16 + 16 without the cut would give 0xA0. Of -1 and -16 the low bits are 15 and 0,
    // hence 0x0F. No value is refused here, unlike the foreground of 32 in `OpenWindow`.
    const Case cases[] = {{14, 1, 0x1E}, {16, 9, 0x90}, {31, 15, 0xFF}, {-1, -16, 0x0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background);
        DrawingConsole console;
        console.run([&] {
            // Recolouring writes attributes straight to the page and prints nothing, so the cursor
            // and the current print colours must come out unchanged.
            const int16_t cursorRow = consoleRow(), cursorColumn = consoleColumn();
            const uint8_t colours = consoleAttribute();
            RecolourRegion(1, 80, 1, 25, c.foreground, c.background);
            EXPECT_EQ(consoleRow(), cursorRow);
            EXPECT_EQ(consoleColumn(), cursorColumn);
            EXPECT_EQ(consoleAttribute(), colours);
        });
        const auto page = console.pc.textPage();
        // Even bytes are characters and odd bytes attributes. `ASSERT` stops at the first wrong
        // cell rather than reporting up to 2000 of them.
        for (size_t i = 0; i < page.size(); i += 2) {
            ASSERT_EQ(page[i], '.') << "character bytes stay";
            ASSERT_EQ(page[i + 1], c.attribute) << "cell " << i / 2;
        }
    }
}

// A top or left of 0 empties the whole call, valid rows and columns included. Otherwise a cell is
// found by its linear index, (row - 1) * 80 + column - 1, without a check against the row's width,
// and cells beyond index 1999 are dropped.
TEST(SetRegionAttributes, UnsignedBoundsLinearIndexAndPageEnd) {
    struct Case {
        const char* name;
        int16_t left, right, top, bottom;
        std::vector<std::pair<int, int>> cells; // (row, column) in writing order
    };
    const auto span = [](int row, int from, int to) {
        std::vector<std::pair<int, int>> cells;
        for (int column = from; column <= to; ++column) {
            cells.emplace_back(row, column);
        }
        return cells;
    };
    // Row 1, column 81 has index 80, which is row 2, column 1. Columns 75 to 85 therefore fill the
    // last six cells of row 1 and the first five of row 2.
    std::vector<std::pair<int, int>> wrapped = span(1, 75, 80);
    for (const auto& cell : span(2, 1, 5)) {
        wrapped.push_back(cell);
    }
    // Column 81 of row 24 falls on 25,1, while column 81 of row 25 has index 2000 and is dropped,
    // as are the rows after it.
    std::vector<std::pair<int, int>> lastRows = span(24, 79, 80);
    lastRows.emplace_back(25, 1);
    for (const auto& cell : span(25, 79, 80)) {
        lastRows.push_back(cell);
    }
    const Case cases[] = {
        {"top 0", 1, 10, 0, 5, {}},
        {"left 0", 0, 10, 1, 5, {}},
        {"top below bottom", 1, 10, 6, 5, {}},
        {"left right of right", 11, 10, 1, 5, {}},
        {"columns past the row's end", 75, 85, 1, 1, wrapped},
        {"rows and columns past the page", 79, 81, 24, 400, lastRows},
        {"huge rectangle", 1921, 32767, 1, 32767, span(25, 1, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingConsole console;
        std::vector<Write> writes;
        console.run([&] {
            WriteRecorder recorder;
            setRegionAttributes(c.left, c.right, c.top, c.bottom, 10, 0);
            writes = recorder.writes;
        });
        std::vector<std::pair<int, int>> cells;
        for (const Write& w : writes) {
            EXPECT_EQ(w.segment, 0xB800);
            EXPECT_EQ(w.offset % 2, 1) << "attribute bytes only";
            // 80 columns * 25 rows * 2 bytes = 4000, so 3999 is the last attribute byte.
            EXPECT_LT(w.offset, 4000) << "within the page";
            cells.emplace_back(w.row(), w.column());
        }
        EXPECT_EQ(cells, c.cells);
    }
}

// A text mode with the column count and video segment that the drawing code is expected to use in
// it.
struct TextMode {
    uint8_t mode;
    uint16_t columns;
    uint16_t segment;
};

// One test per mode: the video state is taken once per run.
class SetRegionAttributesInMode : public testing::TestWithParam<TextMode> {};

// The first call settles segment and columns for the rest of the run. Mode 4 would be a fatal
// error if it were looked at again, and 132 columns would put the third write at 2 * 264 + 1 = 529
// instead of 321 on an 80-column page.
TEST_P(SetRegionAttributesInMode, ChoosesSegmentAndColumnsOnce) {
    const TextMode& c = GetParam();
    AdapterConfig config;
    config.videoMode = c.mode;
    DrawingConsole console(config);
    ASSERT_EQ(console.pc.columns(), c.columns);
    std::vector<Write> writes;
    console.run([&] {
        WriteRecorder recorder;
        setRegionAttributes(1, 2, 2, 2, 12, 0);
        // Later changes of the mode and the column count are not noticed.
        hostPc().poke(kBiosDataSegment, kBiosVideoMode, 4);
        hostPc().pokeWord(kBiosDataSegment, kBiosColumns, 132);
        setRegionAttributes(1, 1, 3, 3, 12, 0);
        writes = recorder.writes;
    });
    // Three writes are the two cells of the first call and one of the second. The pokes between
    // them are not counted as program writes.
    ASSERT_EQ(writes.size(), 3u);
    const uint16_t rowBytes = static_cast<uint16_t>(c.columns * 2);
    // Attribute bytes of 2,1 and 2,2 and then 3,1: offsets 161, 163 and 321 with 80 columns, or
    // 81, 83 and 161 with 40.
    const uint16_t offsets[] = {static_cast<uint16_t>(rowBytes + 1),
                                static_cast<uint16_t>(rowBytes + 3),
                                static_cast<uint16_t>(rowBytes * 2 + 1)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[i].segment, c.segment);
        EXPECT_EQ(writes[i].offset, offsets[i]);
        EXPECT_EQ(console.pc.peek(c.segment, offsets[i]), 0x0C);
    }
}

INSTANTIATE_TEST_SUITE_P(TextModes, SetRegionAttributesInMode,
                         testing::Values(TextMode{0, 40, 0xB800}, TextMode{1, 40, 0xB800},
                                         TextMode{2, 80, 0xB800}, TextMode{3, 80, 0xB800},
                                         TextMode{7, 80, 0xB000}),
                         [](const testing::TestParamInfo<TextMode>& info) {
                             // `std::to_string` turns the `uint8_t` into digits, giving names such
                             // as Mode7. Each name must be unique within the suite.
                             return "Mode" + std::to_string(info.param.mode);
                         });

// Each program that the process runs takes the video state of its own machine.
TEST(SetRegionAttributes, EachProgramRunTakesTheVideoStateAgain) {
    // Neighbouring entries differ in the segment, and the last also in the columns, so a value
    // kept from the run before would give a wrong address.
    const TextMode modes[] = {{3, 80, 0xB800}, {7, 80, 0xB000}, {1, 40, 0xB800}};
    for (const TextMode& m : modes) {
        // The cast makes the trace show a number, as a `uint8_t` would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(m.mode));
        AdapterConfig config;
        config.videoMode = m.mode;
        DrawingConsole console(config);
        std::vector<Write> writes;
        console.run([&] {
            WriteRecorder recorder;
            setRegionAttributes(1, 1, 2, 2, 12, 0);
            writes = recorder.writes;
        });
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].segment, m.segment);
        // The attribute byte of row 2, column 1: 161 with 80 columns, 81 with 40.
        EXPECT_EQ(writes[0].offset, m.columns * 2 + 1);
    }
}

TEST(SetRegionAttributes, GraphicsModeIsAFatalErrorBeforeAnyWrite) {
    // None of these is among the text modes 0 to 3 and 7. The values with the high bit set check
    // that the mode is compared as a whole byte.
    for (uint8_t mode : {4, 0x13, 0x80, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(mode));
        AdapterConfig config;
        config.videoMode = mode;
        DrawingConsole console(config);
        size_t writes = 0;
        const ProgramOutcome result = console.run([&] {
            WriteRecorder recorder;
            try {
                RecolourRegion(1, 80, 1, 25, 14, 1);
            } catch (const ProgramExit&) {
                // Saved before the recorder goes. As `writes` starts at 0, the final check means
                // something only together with the check that the program ended.
                writes = recorder.writes.size();
                throw;
            }
        });
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(),
                  fatalReport("Illegal function call", "0010:0204"));
        EXPECT_EQ(writes, 0u);
    }
}

} // namespace
