// Windows and saved screens as objects: what they save, where they print, and the screen put
// back at the end of each scope, on the harness's emulated PC.
#include <gtest/gtest.h>

#include <screentools/screentools.h>
#include <screentools/test_pc.h>
#include <screentools/textconsole.h>

#include <string>
#include <vector>

using namespace screentools;

namespace {

const WindowStyle kBlackOnWhite{Attribute{Colour::kBlack, Colour::kWhite}};

// Every cell's character and attribute.
std::vector<uint16_t> cells(const TestPc& pc) {
    std::vector<uint16_t> all;
    for (int16_t row = 1; row <= kScreenRows; ++row) {
        for (int16_t column = 1; column <= kScreenColumns; ++column) {
            all.push_back(static_cast<uint16_t>(pc.attributeAt({row, column}) << 8 |
                                                pc.characterAt({row, column})));
        }
    }
    return all;
}

// A backdrop with something in every cell, so that a cell not put back shows.
void drawBackdrop() {
    setColour(Attribute{Colour::kLightBlue, Colour::kBlue});
    clearScreen();
    FillRegion(Rect{1, 80, 1, 23}, "\xB0");
    for (int16_t row = 1; row <= 23; ++row) {
        printAt(Position{row, static_cast<int16_t>(row * 3)}, decimal(row));
    }
}

TEST(Windows, NestedWindowsAndSavesPutTheScreenBackScopeByScope) {
    TestPc pc;
    std::vector<uint16_t> backdrop, withOuter, withSaved;
    pc.run([&] {
        drawBackdrop();
        backdrop = cells(pc);
        {
            Window outer(Rect{5, 60, 3, 18}, kBlackOnWhite);
            outer.print({1, 1}, "outer");
            withOuter = cells(pc);
            {
                SavedScreen whole; // the whole screen, in a slot of its own
                Window inner(Rect{30, 78, 10, 22}, {Attribute{Colour::kBrightWhite, Colour::kRed},
                                                    BoxStyle::doubleLine()});
                setColour(Attribute{Colour::kBlack, Colour::kBlack});
                clearScreen(); // all of it, the bottom rows too
                withSaved = cells(pc);
            }
            EXPECT_EQ(cells(pc), withOuter) << "the saved screen and the inner window put back";
        }
    });
    EXPECT_NE(withSaved, withOuter);
    EXPECT_NE(withOuter, backdrop);
    EXPECT_EQ(cells(pc), backdrop);
}

TEST(Windows, PrintingUsesTheInsideAndStaysInIt) {
    TestPc pc;
    pc.run([&pc] {
        setColour(7, 0);
        clearScreen();
        Window window(Rect{10, 21, 5, 9}, kBlackOnWhite); // inside: columns 11-20, rows 6-8
        EXPECT_EQ(window.inside(), (Rect{11, 20, 6, 8}));
        window.print({1, 1}, "0123456789ABC");             // cut at the right side
        window.print({2, -2}, "xyz#");                     // starts left of it: nothing
        window.print({3, 4}, byteStringOf("a\rb\nc\x07")); // control characters: blanks
        window.print({4, 1}, "below");                     // outside: nothing
        window.print({0, 1}, "above");
        const int fieldWidth = 5;                                  // any integer type
        window.printField(Position::of(3, 9), fieldWidth, "long"); // cut at the side: 2 columns
        EXPECT_EQ(pc.row(6).substr(9), "\xB3"
                                       "0123456789\xB3");
        EXPECT_EQ(pc.row(7).substr(9), "\xB3          \xB3");
        EXPECT_EQ(pc.row(8).substr(9), "\xB3   a b clo\xB3");
        EXPECT_EQ(pc.row(9).substr(9), "\xC0" + std::string(10, '\xC4') + "\xD9");
        EXPECT_EQ(pc.row(5).substr(9), "\xDA" + std::string(10, '\xC4') + "\xBF");
        EXPECT_EQ(pc.beeps(), 0) << "the bell character was not acted on";
        window.printField({2, 1}, 4, Attribute{Colour::kRed, Colour::kWhite}, byteStringOf("ab"));
        EXPECT_EQ(pc.row(7).substr(9, 6), "\xB3"
                                          "ab  "
                                          " ");
        EXPECT_EQ(pc.attributeAt({7, 14}), 0x74);
        window.clear();
        EXPECT_EQ(pc.row(7).substr(9), "\xB3          \xB3");
    });
}

TEST(Windows, WithoutAnOutlineTheFrameIsTheInside) {
    TestPc pc;
    pc.run([&pc] {
        Window plain(Rect{1, 10, 1, 2},
                     {Attribute{Colour::kYellow, Colour::kBlue}, BoxStyle::none(), false});
        plain.print({1, 1}, "corner");
        EXPECT_EQ(pc.row(1), "corner");
        EXPECT_EQ(pc.attributeAt({2, 10}), 0x1E) << "the frame filled in its colours";
        EXPECT_EQ(pc.attributeAt({3, 3}), 0x07) << "no shadow";
    });
}

TEST(Windows, FramesWhereNoWindowCanBeDrawnAreRefused) {
    const std::vector<Rect> frames = {
        {70, 79, 5, 10},  // the shadow would pass column 80
        {10, 20, 20, 24}, // the outline's line ends would scroll the screen
        {10, 5, 5, 10},   // no cells
        {0, 5, 5, 10},
    };
    for (const Rect& frame : frames) {
        TestPc pc;
        const TestRun run = pc.run([&frame] { Window window(frame, kBlackOnWhite); });
        EXPECT_EQ(run.status, 1) << frame.left << "-" << frame.right;
        EXPECT_EQ(run.output, "\r\nIllegal function call in module TEST at address 0010:0205\r\n");
    }
    TestPc pc;
    const TestRun fits = pc.run([] {
        Window edge(Rect{1, 78, 1, 23}, kBlackOnWhite); // the shadow reaches column 80, row 24
        Window noShadow(Rect{1, 80, 1, 23}, {kBlackOnWhite.colours, BoxStyle::single(), false});
    });
    EXPECT_EQ(fits.status, 0);
}

TEST(SavedScreens, TheToolkitFindsFreeSlotsBesideNumberedSaves) {
    TestPc pc;
    const TestRun run = pc.run([&pc] {
        clearScreen();
        SaveRegion(1, 1, 1, 1, 1); // slot 1 taken by number
        {
            SavedScreen first(Rect{1, 2, 1, 1});
            printAt(Position{1, 1}, "AB");
            {
                SavedScreen second(Rect{1, 1, 1, 1});
                printAt(Position{1, 1}, "C");
            }
            EXPECT_EQ(pc.row(1), "AB");
        }
        EXPECT_EQ(pc.row(1), "");
        printAt(Position{1, 1}, "Z");
        RestoreRegion(1, 1, 1, 1, 1); // the numbered save was left alone
        EXPECT_EQ(pc.row(1), "");
        EXPECT_EQ(freeSaveSlot(), 1);
    });
    EXPECT_EQ(run.status, 0);
}

// Saves nested `depth` deep, one scope within another; `made` counts those that were made.
void nestSaves(int depth, int& made) {
    SavedScreen save(Rect{1, 1, 1, 1});
    ++made;
    if (depth > 1) {
        nestSaves(depth - 1, made);
    }
}

TEST(SavedScreens, ASaveBeyondTheNineteenSlotsIsOutOfMemory) {
    TestPc pc;
    int made = 0;
    const TestRun run = pc.run([&made] { nestSaves(20, made); });
    EXPECT_EQ(made, 19);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "\r\nOut of memory in module TEST at address 0010:0303\r\n");
}

} // namespace
