// The widgets (selection list, input line, message box) on the harness's emulated PC: the keys
// each takes, what it shows, the screen put back after it, and input they cannot show.
#include <gtest/gtest.h>

#include <screentools/screentools.h>
#include <screentools/test_pc.h>
#include <screentools/textconsole.h>

#include <string>
#include <vector>

using namespace screentools;

namespace {

// Every cell's character and attribute.
std::vector<uint16_t> cells(const TestPc& pc) {
    // Cells are stored row by row, so row r, column c is at index (r - 1) * 80 + (c - 1). The
    // tests below use this to pick out single cells and to cut off whole rows.
    std::vector<uint16_t> all;
    for (int16_t row = 1; row <= kScreenRows; ++row) {
        for (int16_t column = 1; column <= kScreenColumns; ++column) {
            // The attribute is the high byte and the character the low one: a yellow on blue x is
            // 0x1E78.
            all.push_back(static_cast<uint16_t>(pc.attributeAt({row, column}) << 8 |
                                                pc.characterAt({row, column})));
        }
    }
    return all;
}

// A backdrop with something in every cell, colours 14 on 1, the print position at 22, 7.
void drawBackdrop() {
    // The colours are set first so that the clearing and the fill both carry attribute 0x1E. The
    // fill ends at row 23; rows 24 and 25 stay blank in the same colours, which the bottom row
    // test for the input field relies on.
    setColour(Attribute{Colour::kYellow, Colour::kBlue});
    clearScreen();
    FillRegion(Rect{1, 80, 1, 23}, "\xB1");
    locate(22, 7);
}

// Order and spelling matter here: the tests expect indices 0 to 11 into this array. Banana and
// blueberry share a letter in different case, Cherry and cranberry share one behind a leading
// blank, and no item begins with z.
const char* const kFruit[] = {"Apple",      "Banana", "blueberry", "Cherry", " cranberry", "Date",
                              "Elderberry", "Fig",    "Grape",     "Kiwi",   "Lemon",      "Mango"};
// Inside: rows 6-10 (five items at once), columns 31-49.
const Rect kFruitFrame{30, 50, 5, 11};

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// The index counts from 0 and the text from 1, so index 29999 reads "Item 30000". The second
// parameter is not needed, as the text follows from the index alone.
ByteString numberedItem(int16_t index, const void*) {
    ByteString text = byteStringOf("Item ");
    byteStringAppend(text, decimal(index + 1));
    return text;
}

TEST(SelectionList, KeysMoveTheSelectionAndEnterOrEscAnswer) {
    struct Case {
        const char* script;
        int16_t start;
        int16_t chosen;
        int beeps;
    };
    // Page keys move by the five visible rows and stop at the ends: three PgDn from 0 go to 5, 10
    // and then 11. A letter searches onward from the item after the selection, so b pressed three
    // times from Apple finds 1, 2 and then 1 again. Moves stopped at an end do not beep.
    const Case cases[] = {
        {"Enter", 0, 0, 0},
        {"Down Down Enter", 0, 2, 0},
        {"Up Enter", 0, 0, 0},        // at the top it stays
        {"End Down Enter", 0, 11, 0}, // at the bottom too
        {"End Up Enter", 0, 10, 0},
        {"PgDn Enter", 0, 5, 0}, // a window's height: five items
        {"PgDn PgDn PgDn Enter", 0, 11, 0},
        {"PgUp Enter", 8, 3, 0},
        {"PgUp PgUp Enter", 8, 0, 0},
        {"Home Enter", 7, 0, 0},
        {"\"b\" Enter", 0, 1, 0}, // first letters, either case, from after the selection
        {"\"b\" \"B\" Enter", 0, 2, 0},
        {"\"b\" \"b\" \"b\" Enter", 0, 1, 0}, // round again
        {"\"c\" \"c\" Enter", 0, 4, 0},       // a leading blank is passed over
        {"\"z\" Enter", 3, 3, 1},             // no item starts with it: the bell
        {"F5 Tab Enter", 2, 2, 2},            // other keys: the bell
        {"Esc", 4, kNoChoice, 0},
        {"Down Esc", 0, kNoChoice, 0},
        {"Enter", 99, 11, 0}, // a start beyond the items is the last
        {"Enter", -5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestPc pc;
        pc.keys(c.script);
        // No item has this index, so a run that stops before the list answers cannot pass for a
        // choice.
        int16_t chosen = -99;
        const TestRun run =
            pc.run([&] { chosen = chooseFromList(kFruitFrame, "Fruit", kFruit, c.start); });
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(pc.beeps(), c.beeps);
    }
}

TEST(SelectionList, ShowsTitleItemsSelectionAndArrowsThenPutsTheScreenBack) {
    for (const char* adapter : {"vga", "mda"}) {
        SCOPED_TRACE(adapter);
        // Colours differ by adapter: the mono body is 0x07 with the selection reversed to 0x70,
        // while on the colour screen the body is 0x70 and the selection 0x1F.
        const bool mono = std::string(adapter) == "mda";
        const uint8_t body = mono ? 0x07 : 0x70;
        const uint8_t selection = mono ? 0x70 : 0x1F;
        TestPc pc(adapter);
        std::vector<uint16_t> before;
        uint8_t attributeAfter = 0;
        // There is no Enter at the end, so the run stops while the list waits for a key and the
        // open window stays on the screen to be examined. Six steps from index 0 reach index 6 and
        // scroll the five rows to indices 2 to 6.
        pc.keys("Down Down Down Down Down Down");
        pc.run([&] {
            drawBackdrop();
            // Taken inside the run, between the backdrop and the list, because chooseFromList does
            // not return in this run.
            before = cells(pc);
            chooseFromList(kFruitFrame, "Fruit", kFruit);
        });
        // Waiting at the seventh item, Elderberry: the view shows blueberry to Elderberry, with
        // more above and below.
        EXPECT_EQ(pc.text(Rect{30, 50, 5, 11}),
                  (std::vector<std::string>{
                      "\xDA\xC4\xC4\xC4\xC4\xC4\xC4 Fruit \xC4\xC4\xC4\xC4\xC4\xC4\xBF",
                      "\xB3 blueberry         \x18", "\xB3 Cherry            \xB3",
                      "\xB3  cranberry        \xB3", "\xB3 Date              \xB3",
                      "\xB3 Elderberry        \x19",
                      "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                      "\xC4\xD9"}))
            << pc.screenText();
        // Row 10 is the last inside row and holds the selection. The bar covers all 19 inside
        // columns, not just the item's text, and row 9 above it must keep the body colours.
        for (int16_t column = 31; column <= 49; ++column) {
            EXPECT_EQ(pc.attributeAt({10, column}), selection) << column;
            EXPECT_EQ(pc.attributeAt({9, column}), body) << column;
        }
        // Column 37 is the blank before the title, after the corner and six line characters on
        // columns 30 to 36; it already has the title's colours.
        EXPECT_EQ(pc.attributeAt({5, 37}), mono ? 0x0F : 0x71) << "the title";
        EXPECT_EQ(pc.attributeAt({12, 52}), 0x08) << "the shadow";

        // The same PC goes on with a new script. Its screen still shows the open list, which the
        // backdrop in the next run overwrites.
        pc.keys("Esc");
        pc.run([&] {
            // The screen as the first run left it, the console fresh: the list again over it,
            // then the console's colours and position as they were.
            drawBackdrop();
            chooseFromList(kFruitFrame, "Fruit", kFruit);
            // Read before the run ends, since the next run would start with fresh console colours.
            // The x printed after it shows by its place and colours that both were put back.
            attributeAfter = consoleAttribute();
            print("x");
        });
        // 21 * 80 + 6 is row 22, column 7, the print position that drawBackdrop set.
        EXPECT_EQ(cells(pc)[21 * 80 + 6], 0x1E00 | 'x') << "printed where the position was";
        EXPECT_EQ(attributeAfter, 0x1E);
        std::vector<uint16_t> after = cells(pc);
        // The x is the one intended difference, so its cell is taken from the earlier picture and
        // all the others can be compared at once.
        after[21 * 80 + 6] = before[21 * 80 + 6];
        EXPECT_EQ(after, before) << pc.screenText();
    }
}

TEST(SelectionList, LongItemsAreCutAtTheEdgeAndThousandsScroll) {
    const char* const longItems[] = {"A name far longer than the window is wide", "Short"};
    TestPc pc;
    pc.keys("Down");
    // The frame leaves 14 columns inside: one blank and 13 characters of the item. A cut item runs
    // right up to the outline, with no blank after it.
    pc.run([&] { chooseFromList(Rect{10, 25, 3, 6}, "", longItems); });
    EXPECT_EQ(pc.text(Rect{10, 25, 4, 5}),
              (std::vector<std::string>{"\xB3 A name far lo\xB3", "\xB3 Short        \xB3"}));

    // 30000 items from a function: End, a page up, and a letter that takes the round.
    struct Case {
        const char* script;
        int16_t chosen;
        const char* lastRow; // row 20: the last of the view
    };
    const Case cases[] = {
        {"End Enter", 29999, "\xB3 Item 30000    \xB3"}, // nothing more below
        {"End PgUp Enter", 29981, "\xB3 Item 29999    \x19"},
        {"PgDn PgDn Enter", 36, "\xB3 Item 37       \x19"},
        {"End \"I\" Enter", 0, "\xB3 Item 18       \x19"},
    };
    const ListItems thousands(30000, numberedItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestPc many;
        std::string script = c.script;
        // Takes off the six characters of " Enter", so each script in the table has to end with
        // exactly that.
        many.keys(script.substr(0, script.size() - 6)); // stop before Enter to see the view
        many.run([&] { chooseFromList(Rect{10, 26, 2, 21}, "Many", thousands); });
        // The frame starts at column 10, so the nine blanks to its left are skipped.
        EXPECT_EQ(many.row(20).substr(9), c.lastRow);
        many.keys("Enter");
        int16_t chosen = -99;
        many.run([&] { chosen = chooseFromList(Rect{10, 26, 2, 21}, "Many", thousands, 0); });
        EXPECT_EQ(chosen, 0) << "a fresh list starts at its first item";
        // The selection does not carry over from one call to the next, so the whole script, Enter
        // included, has to be played to a single call to check the answer.
        TestPc again;
        again.keys(c.script);
        again.run([&] { chosen = chooseFromList(Rect{10, 26, 2, 21}, "Many", thousands); });
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST(SelectionList, AnEmptyListChoosesNothing) {
    for (const char* script : {"Enter", "Esc"}) {
        TestPc pc;
        // Down and End come first to show that moving in a list of no items does no harm and that
        // Enter still has nothing to choose.
        pc.keys(std::string("Down End ") + script);
        int16_t chosen = 0;
        const TestRun run =
            pc.run([&] { chosen = chooseFromList(kFruitFrame, "None", ListItems(kFruit, 0)); });
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(chosen, kNoChoice) << script;
    }
    TestPc pc;
    // Without a closing key the empty list stays on the screen, so its first row can be checked
    // for the body colours in place of the selection's.
    pc.keys("Down");
    pc.run([&] { chooseFromList(kFruitFrame, "None", ListItems(kFruit, 0)); });
    EXPECT_EQ(pc.row(6).substr(29), "\xB3                   \xB3");
    EXPECT_EQ(pc.attributeAt({6, 31}), 0x70) << "no row is shown selected";
}

TEST(Widgets, RefuseWhatTheyCannotShowWithAClearError) {
    struct Case {
        const char* what;
        void (*body)();
        const char* address;
    };
    // The bodies are plain function pointers, so the lambdas capture nothing and use only their
    // own locals and the constants above. The addresses tell who refuses: 0010:0205 is also what a
    // Window gives for a frame it cannot draw, while 0010:0601 to 0603 come from the widgets' own
    // checks.
    const Case cases[] = {
        {"a list bigger than the screen",
         [] {
             chooseFromList(Rect{1, 80, 1, 25}, "", kFruit);
         },
         "0010:0205"},
        {"a list past the right edge",
         [] {
             // The frame itself ends at column 79, but its shadow reaches two columns further, to
             // 81.
             chooseFromList(Rect{70, 79, 5, 10}, "", kFruit);
         },
         "0010:0205"},
        {"a list with no room inside",
         [] {
             // Two rows are both taken by the outline, which leaves none for an item.
             chooseFromList(Rect{10, 30, 5, 6}, "", kFruit);
         },
         "0010:0602"},
        {"a negative count", [] { chooseFromList(kFruitFrame, "", ListItems(kFruit, -1)); },
         "0010:0601"},
        {"an input line wider than the screen",
         [] {
             // A field of 75 needs a blank and an outline column on either side, 79 in all, and
             // two more for the shadow: 81 columns.
             ByteString text = {};
             inputLine("", "", text, InputLine{75});
         },
         "0010:0603"},
        {"a field past column 80",
         [] {
             // Twelve columns from column 70 would end at 81. The bottom row test below has a
             // field that ends exactly at column 80, which is accepted.
             ByteString text = {};
             inputField(Position{3, 70}, text, InputLine{12});
         },
         "0002:0001"},
        {"a text longer than its field",
         [] {
             // The initial text has seven characters for a field of four. It is refused as an
             // error, not cut to fit.
             ByteString text = byteStringOf("toolong");
             inputField(Position{3, 10}, text, InputLine{4});
         },
         "0002:0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPc pc;
        const TestRun run = pc.run(c.body);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.output, std::string("\r\nIllegal function call in module TEST at address ") +
                                  c.address + "\r\n");
    }
}

TEST(InputField, EditsWithTheLineEditorKeysAndRefusesWithTheBell) {
    struct Case {
        const char* initial;
        int16_t maxLength;
        FieldCharacters takes;
        const char* script;
        bool entered;
        const char* text;
        int beeps;
    };
    // The cursor starts after the initial text. In hello, two Left move it from 5 to 3, where Del
    // removes the second l: helo. Three Left and one Right also stop at 3, so L overwrites that l.
    // In hello world, Ctrl+Left goes back to the w and Ctrl+End deletes from there, keeping the
    // blank. Right at the end of the text beeps like the keys the field does not know, which makes
    // five in that case. Esc gives back the initial text whatever was typed.
    const Case cases[] = {
        {"", 5, fieldTakesDigits, "\"12a3\" Enter", true, "123", 1},
        {"", 3, fieldTakesDigits, "\"12345\" Enter", true, "123", 2}, // full
        {"abc", 5, nullptr, "Backspace \"X\" Enter", true, "abX", 0},
        {"hello", 10, nullptr, "Home \"J\" Enter", true, "Jello", 0}, // overwriting at first
        {"hello", 10, nullptr, "Home Ins \"J\" Enter", true, "Jhello", 0},
        {"hello", 10, nullptr, "Left Left Del Enter", true, "helo", 0},
        {"hello", 10, nullptr, "Left Left Left Right \"L\" End \"!\" Enter", true, "helLo!", 0},
        {"hello world", 20, nullptr, "Ctrl+Left Ctrl+End Enter", true, "hello ", 0},
        {"abc", 10, nullptr, "Ctrl+U \"z\" Enter", true, "z", 0},
        {"ab", 10, nullptr, "Right Tab Up Down Ctrl+A Enter", true, "ab", 5},
        {"hello", 10, nullptr, "\"x\" Backspace Backspace Esc", false, "hello", 0},
        {"", 10, nullptr, "Esc", false, "", 0},
        {"", 4, nullptr, "\"\x84t\xE9 \" Enter", true, "\x84t\xE9 ", 0}, // code page 437 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestPc pc;
        pc.keys(c.script);
        ByteString text = byteStringOf(c.initial);
        // Starts as the opposite of the expected answer, so a call that never returns fails the
        // check.
        bool entered = !c.entered;
        const TestRun run = pc.run([&] {
            entered = inputField(Position{5, 10}, text, InputLine{c.maxLength, c.takes});
        });
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(entered, c.entered);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.bytes), text.length), c.text);
        EXPECT_EQ(pc.beeps(), c.beeps);
    }
}

TEST(InputField, ShowsTheFieldWithTheCursorAndKeepsTheConsoleState) {
    for (const char* adapter : {"vga", "mda"}) {
        SCOPED_TRACE(adapter);
        const uint8_t field = std::string(adapter) == "mda" ? 0x70 : 0x1F;
        TestPc pc(adapter);
        // The field is left open, so its colours, the cursor and the typed digit can be seen as
        // they are during input.
        pc.keys("\"4\"");
        pc.run([&] {
            drawBackdrop();
            ByteString text = byteStringOf("12");
            inputField(Position{5, 10}, text, InputLine{6, fieldTakesDigits});
        });
        // Columns 9 to 17 take in one backdrop cell before the six of the field and two after it.
        // The literal is split after \xB1 because the digits of 124 would otherwise be read as
        // part of the hexadecimal escape.
        EXPECT_EQ(pc.text(Rect{9, 17, 5, 5})[0], "\xB1"
                                                 "124   \xB1\xB1");
        for (int16_t column = 10; column <= 15; ++column) {
            EXPECT_EQ(pc.attributeAt({5, column}), field) << column;
        }
        EXPECT_EQ(pc.attributeAt({5, 16}), 0x1E);
        EXPECT_EQ(pc.cursor().row, 5);
        // The field starts at column 10 and holds three characters, so the cursor waits at 13.
        EXPECT_EQ(pc.cursor().column, 13);
        EXPECT_TRUE(pc.cursorVisible());
    }
    TestPc pc;
    pc.keys("Enter");
    uint8_t attribute = 0;
    // Starts as true so that the final check passes only if the run really read a hidden cursor.
    bool cursorShown = true;
    pc.run([&] {
        drawBackdrop();
        ByteString text = {};
        inputField(Position{5, 10}, text, InputLine{6});
        // Colours and cursor are read inside the run, right after the field is left. The x then
        // shows that the print position is back at row 22, column 7 and not in the field.
        attribute = consoleAttribute();
        cursorShown = pc.cursorVisible();
        print("x");
    });
    EXPECT_EQ(attribute, 0x1E);
    EXPECT_EQ(pc.characterAt({22, 7}), 'x');
    EXPECT_FALSE(cursorShown) << "the cursor is hidden again once the field is left";
}

TEST(InputField, FillsTheBottomRowToItsLastColumnWithoutScrolling) {
    TestPc pc;
    pc.keys("\"abcdefghijk\" Enter");
    // Declared outside the run so that the entered text can still be read once the program has
    // ended.
    ByteString text = {};
    std::vector<uint16_t> before;
    pc.run([&] {
        drawBackdrop();
        before = cells(pc);
        // Ten columns from 71 end at column 80 of row 25, the last cell of the screen, where
        // ordinary printing could scroll everything up by a row.
        inputField(Position{25, 71}, text, InputLine{10});
    });
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.bytes), text.length), "abcdefghij");
    EXPECT_EQ(pc.beeps(), 1) << "the eleventh character is refused";
    // The field's text stays on the screen after Enter: unlike the windowed widgets, inputField
    // does not put back what was beneath it.
    EXPECT_EQ(pc.row(25), std::string(70, ' ') + "abcdefghij");
    std::vector<uint16_t> after = cells(pc);
    // Keeps the first 1920 cells, rows 1 to 24. Row 25 is left out because the field changed it.
    after.resize(24 * 80);
    before.resize(24 * 80);
    EXPECT_EQ(after, before) << "rows 1-24 did not move";
}

TEST(InputLine, AsksInACentredWindowAndPutsTheScreenBack) {
    TestPc pc;
    std::vector<uint16_t> before;
    pc.keys("\"42\"");
    pc.run([&] {
        drawBackdrop();
        before = cells(pc);
        ByteString text = byteStringOf("7");
        // The initial 7 and the typed 42 fill all three places. With no Enter in the script, the
        // window is still open when the run stops.
        inputLine("Age", "Your age in years:", text, InputLine{3, fieldTakesDigits});
    });
    // The prompt's 18 columns and a blank either side inside the outline: a frame 22 wide and
    // 6 high, centred with its shadow on columns 29-52 and rows 9-15.
    EXPECT_EQ(pc.text(Rect{29, 50, 9, 14}),
              (std::vector<std::string>{
                  "\xDA" + repeated("\xC4", 7) + " Age " + repeated("\xC4", 8) + "\xBF",
                  "\xB3                    \xB3", "\xB3 Your age in years: \xB3",
                  "\xB3 742                \xB3", "\xB3                    \xB3",
                  "\xC0" + repeated("\xC4", 20) + "\xD9"}))
        << pc.screenText();
    // Column 29 is the outline and 30 a blank, so the field takes columns 31 to 33.
    EXPECT_EQ(pc.attributeAt({12, 31}), 0x1F);
    EXPECT_EQ(pc.attributeAt({12, 33}), 0x1F);
    EXPECT_EQ(pc.attributeAt({12, 34}), 0x70) << "the field is three columns";
    EXPECT_EQ(pc.attributeAt({15, 31}), 0x08) << "the shadow";
    // With the field full, the cursor stands one column past it, on the window's own background.
    EXPECT_EQ(pc.cursor().column, 34) << "the cursor after the text";

    // The second run draws the same backdrop and leaves the window with Enter, so the picture
    // taken in the first run can serve for the comparison.
    pc.keys("Enter");
    ByteString text = byteStringOf("7");
    bool entered = false;
    pc.run([&] {
        drawBackdrop();
        entered = inputLine("Age", "Your age in years:", text, InputLine{3, fieldTakesDigits});
    });
    EXPECT_TRUE(entered);
    EXPECT_EQ(cells(pc), before);
}

TEST(MessageBox, AnswersWithOneOfItsKeys) {
    // The answer is the key as listed here, not as typed: a small y returns 'Y' and a capital N
    // returns 'n'. Enter is not in this list and so beeps, although a box given no keys accepts
    // both Enter and Esc.
    const Key yesNo[] = {Key::character('Y'), Key::character('n'), keys::kEsc};
    struct Case {
        const char* script;
        bool yesNoAnswers;
        Key answer;
        int beeps;
    };
    const Case cases[] = {
        {"Enter", false, keys::kEnter, 0},
        {"\"x\" F1 Esc", false, keys::kEsc, 2},
        {"\"y\"", true, Key::character('Y'), 0}, // a letter in either case
        {"\"N\"", true, Key::character('n'), 0},
        {"Enter Space \"n\"", true, Key::character('n'), 2},
        {"Esc", true, keys::kEsc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestPc pc;
        pc.keys(c.script);
        Key answer;
        const TestRun run = pc.run([&] {
            answer = c.yesNoAnswers ? messageBox("Save the file?", yesNo)
                                    : messageBox("The file is saved.");
        });
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(answer, c.answer) << answer.name().bytes;
        EXPECT_EQ(pc.beeps(), c.beeps);
    }
}

TEST(MessageBox, CentresItsLinesWithAShadowAndPutsTheScreenBack) {
    for (const char* adapter : {"vga", "mda"}) {
        SCOPED_TRACE(adapter);
        TestPc pc(adapter);
        std::vector<uint16_t> before;
        // q is not one of the box's keys: it rings the bell and the box stays open, which lets one
        // run show both the refusal and the layout.
        pc.keys("\"q\"");
        pc.run([&] {
            drawBackdrop();
            before = cells(pc);
            // Each newline starts a row, and two in a row leave an empty one. The height of 7 is
            // three text rows, a blank row above and below, and the outline.
            messageBox("Delete 3 files?\n\nY: delete   N: keep");
        });
        // 19 columns of text: a frame 23 wide and 7 high, on columns 28-50 and rows 9-15.
        EXPECT_EQ(pc.text(Rect{28, 50, 9, 15}),
                  (std::vector<std::string>{
                      "\xC9" + repeated("\xCD", 21) + "\xBB", "\xBA                     \xBA",
                      "\xBA   Delete 3 files?   \xBA", "\xBA                     \xBA",
                      "\xBA Y: delete   N: keep \xBA", "\xBA                     \xBA",
                      "\xC8" + repeated("\xCD", 21) + "\xBC"}))
            << pc.screenText();
        // Delete 3 files? has 15 of the 19 columns, so two blanks go before it and its D is at
        // column 28 + 2 + 2 = 32.
        EXPECT_EQ(pc.attributeAt({11, 32}), std::string(adapter) == "mda" ? 0x07 : 0x70);
        EXPECT_EQ(pc.attributeAt({10, 51}), 0x08) << "the shadow right of the box";
        EXPECT_EQ(pc.attributeAt({16, 30}), 0x08) << "and below it";
        EXPECT_EQ(pc.beeps(), 1);
        // Esc is a key the box accepts, so this time it closes and every cell must match the
        // backdrop again.
        pc.keys("Esc");
        pc.run([&] {
            drawBackdrop();
            messageBox("Delete 3 files?\n\nY: delete   N: keep");
        });
        EXPECT_EQ(cells(pc), before);
    }
}

TEST(MessageBox, CutsWhatDoesNotFitOnTheScreen) {
    TestPc pc;
    pc.keys("Space");
    pc.run([&] {
        // 25 lines, the first 100 characters long: 19 lines of 74 are shown.
        ByteString text = byteStringRepeat('a', 100);
        // Every further line is its own number, so the text on the last row tells how many lines
        // were kept.
        for (int i = 2; i <= 25; ++i) {
            byteStringAppendByte(text, '\n');
            byteStringAppend(text, decimal(i));
        }
        messageBox(text);
    });
    // The frame takes 78 columns so that its shadow can end at column 80; less the outline and a
    // blank on either side, 74 remain for text.
    EXPECT_EQ(pc.row(1), "\xC9" + repeated("\xCD", 76) + "\xBB");
    EXPECT_EQ(pc.row(3), "\xBA " + repeated("a", 74) + " \xBA");
    EXPECT_EQ(pc.row(21).substr(0, 40), "\xBA" + repeated(" ", 37) + "19");
    EXPECT_EQ(pc.row(23), "\xC8" + repeated("\xCD", 76) + "\xBC");
    EXPECT_EQ(pc.attributeAt({24, 3}), 0x08) << "the shadow on row 24";
}

} // namespace
