/*
 * Checks saving a rectangle of the 80x25 text page into a numbered slot, restoring it, and the two
 * copy routines that move cells between page and buffer. A typical test starts with a page full of
 * distinct cells, saves inside console.run, blanks the page, restores, and then compares all 2000
 * cells with what the rectangle should show. Host heap use stands in for slot state: it tells
 * whether a buffer is held, replaced or given back. Slots belong to a program run, so a save and
 * the restore meant to find it must sit in the same run call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adapter_detection.h"
#include "front_end.h"
#include "save_slots.h"
#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// The accepted slot numbers, 19 in total. AllNineteenSlotsHoldSavesAtOnce indexes this table with
// a fixed count, so a changed table needs that loop changed too.
const int16_t kSlotNumbers[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,
                                100, 101, 150, 151, 200, 300, 400, 800, 1000};

// A cell word of the test pattern: every cell of the page differs in character or attribute.
uint16_t patternCell(int row, int column) {
    // Row 2, column 3 is cell 82, giving attribute 0x52 and character 0x73, so the word is 0x5273.
    // The periods 251 and 90 share no factor and repeat together only after 22590 cells, so no two
    // of the 2000 cells match. None of them equals kBlank either, which lets a check tell restored
    // cells from blanked ones.
    const int cell = (row - 1) * 80 + (column - 1);
    return static_cast<uint16_t>(((cell % 251) << 8) | ('!' + cell % 90));
}

// Rows and columns count from 1 and a cell takes two bytes, so row 2, column 3 lies at offset (80
// + 2) * 2 = 164.
uint16_t cellAt(const EmulatedPc& pc, int row, int column) {
    return pc.peekWord(pc.textSegment(), static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2));
}

void fillPattern(EmulatedPc& pc) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            pc.pokeWord(pc.textSegment(), static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2),
                        patternCell(row, column));
        }
    }
}

const uint16_t kBlank = 0x4F23; // '#' in bright white on red

struct SlotConsole : EmulatedConsole {
    explicit SlotConsole(const AdapterConfig& config = AdapterConfig()) : EmulatedConsole(config) {
        frontEnd.setRedirected(true);
        fillPattern(pc);
    }
    // The low byte of a cell word is the character and the high byte the attribute, hence the
    // split of kBlank.
    void blank() { pc.fillScreen(kBlank & 0xFF, kBlank >> 8); }
};

AdapterConfig preset(const std::string& name) {
    AdapterConfig config;
    // EXPECT is used because gtest's fatal ASSERT macros need a function returning void. An
    // unknown name is reported, but the caller still gets a config back.
    EXPECT_TRUE(adapterPreset(name, config)) << name;
    return config;
}

// Expects the rectangle to show `cell(row, column)` and the rest of the page kBlank.
void expectScreen(const EmulatedPc& pc, int left, int right, int top, int bottom,
                  const std::function<uint16_t(int, int)>& cell) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // Both ends are inclusive. Passing 1, 0, 1, 0 makes the rectangle empty, so the whole
            // page must be kBlank and the cell function is not called.
            const bool inside = row >= top && row <= bottom && column >= left && column <= right;
            // ASSERT stops at the first wrong cell instead of reporting up to 2000, but it leaves
            // only this helper; the calling test goes on.
            ASSERT_EQ(cellAt(pc, row, column), inside ? cell(row, column) : kBlank)
                << "row " << row << " column " << column;
        }
    }
}

TEST(SaveRegion, RoundTripBringsBackEveryCharacterAndAttributeOnce) {
    SlotConsole console;
    console.run([&] {
        SaveRegion(20, 60, 5, 10, 3);
        EXPECT_EQ(hostHeapInUse(), 41u * 6 * 2) << "the slot holds exactly the rectangle";
        console.blank();
        RestoreRegion(20, 60, 5, 10, 3);
        EXPECT_EQ(hostHeapInUse(), 0u);
        expectScreen(console.pc, 20, 60, 5, 10, patternCell);
        // The slot is empty now: a second restore changes nothing.
        console.blank();
        RestoreRegion(20, 60, 5, 10, 3);
        expectScreen(console.pc, 1, 0, 1, 0, patternCell);
    });
}

TEST(SaveRegion, BufferSizeFollowsTheRectangle) {
    struct Case {
        int16_t left, right, top, bottom;
        size_t bytes;
    };
    // The same slot takes all three saves with no restore between them, so the heap figure must
    // match the newest rectangle alone. The last case has width 4 - 5 + 1 = 0, which is accepted
    // as an empty save; widths below zero end the program instead.
    const Case cases[] = {{1, 80, 1, 25, 4000}, {7, 7, 9, 9, 2}, {5, 4, 1, 3, 0}};
    SlotConsole console;
    console.run([&] {
        for (const Case& c : cases) {
            SaveRegion(c.left, c.right, c.top, c.bottom, 7);
            EXPECT_EQ(hostHeapInUse(), c.bytes) << "the earlier save was released";
        }
        RestoreRegion(1, 0, 1, 0, 7);
        EXPECT_EQ(hostHeapInUse(), 0u);
    });
}

TEST(SaveRegion, SecondSaveReplacesTheFirst) {
    SlotConsole console;
    console.run([&] {
        SaveRegion(1, 10, 1, 2, 100);
        // Changing the page between the saves shows which one survives: the restore must bring
        // back 0x1E32, not the pattern.
        console.pc.fillScreen('2', 0x1E);
        SaveRegion(1, 10, 1, 2, 100);
        console.blank();
        RestoreRegion(1, 10, 1, 2, 100);
        expectScreen(console.pc, 1, 10, 1, 2, [](int, int) { return uint16_t{0x1E32}; });
        EXPECT_EQ(hostHeapInUse(), 0u);
    });
}

// A save that one program left in a slot is not there for the next program that the process
// runs: the slots of a new run start empty, and the old buffer is given back.
TEST(SaveSlots, EachProgramRunStartsWithTheSlotsEmpty) {
    {
        SlotConsole first;
        first.run([] { SaveRegion(1, 80, 1, 25, 3); });
    }
    SlotConsole second;
    // Blanked before the run, so a buffer left over from the first run would show up as pattern
    // cells.
    second.blank();
    second.run([] { RestoreRegion(1, 80, 1, 25, 3); });
    expectScreen(second.pc, 1, 0, 1, 0, patternCell);
    EXPECT_EQ(hostHeapInUse(), 0u);
}

TEST(RestoreRegion, LaysTheCellsInReadingOrderAtAnyPlaceAndShape) {
    struct Case {
        const char* name;
        int16_t saveLeft, saveRight, saveTop, saveBottom;
        int16_t left, right, top, bottom;
    };
    // Saved and target rectangles hold equal cell counts (40, 40 and 12), so the target is filled
    // completely.
    const Case cases[] = {
        {"same shape elsewhere", 5, 14, 2, 5, 41, 50, 12, 15},
        {"40x1 into 20x2", 1, 40, 3, 3, 31, 50, 20, 21},
        {"3x4 into 6x2 overlapping", 10, 12, 10, 13, 11, 16, 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotConsole console;
        console.run([&] {
            SaveRegion(c.saveLeft, c.saveRight, c.saveTop, c.saveBottom, 151);
            console.blank();
            RestoreRegion(c.left, c.right, c.top, c.bottom, 151);
        });
        const int savedWidth = c.saveRight - c.saveLeft + 1;
        const int width = c.right - c.left + 1;
        expectScreen(console.pc, c.left, c.right, c.top, c.bottom, [&](int row, int column) {
            // n is the cell's position in reading order within the target, turned back into a
            // saved row and column. In the 3x4 into 6x2 case, row 12, column 13 gives n = 6 + 2 =
            // 8, which is saved row 10 + 8 / 3 = 12 and column 10 + 8 % 3 = 12.
            const int n = (row - c.top) * width + (column - c.left);
            return patternCell(c.saveTop + n / savedWidth, c.saveLeft + n % savedWidth);
        });
    }
}

TEST(RestoreRegion, LargerRectangleGetsOnlyTheSavedCells) {
    SlotConsole console;
    console.run([&] {
        SaveRegion(1, 5, 1, 1, 4); // 5 cells
        console.blank();
        RestoreRegion(30, 32, 10, 12, 4); // 9 cells
    });
    // Rows 10 and 11 take the five cells; the fourth cell of row 11 on keeps what it showed.
    expectScreen(console.pc, 30, 32, 10, 12, [](int row, int column) {
        // Row 11, column 31 gives n = 4, the last saved cell; column 32 gives n = 5 and must still
        // be kBlank.
        const int n = (row - 10) * 3 + (column - 30);
        return n < 5 ? patternCell(1, 1 + n) : kBlank;
    });
}

TEST(SaveSlots, AllNineteenSlotsHoldSavesAtOnce) {
    SlotConsole console;
    console.run([&] {
        // Slot k saves row k + 1, columns 1-3.
        for (int16_t k = 0; k < 19; ++k) {
            const int16_t row = static_cast<int16_t>(k + 1);
            SaveRegion(1, 3, row, row, kSlotNumbers[k]);
        }
        EXPECT_EQ(hostHeapInUse(), 19u * 3 * 2);
        console.blank();
        // Restoring in the reverse order shows that slots do not depend on the order of saving.
        // The index must be signed, since the loop ends when k reaches -1.
        for (int16_t k = 18; k >= 0; --k) {
            const int16_t row = static_cast<int16_t>(k + 1);
            RestoreRegion(51, 53, row, row, kSlotNumbers[k]);
        }
        EXPECT_EQ(hostHeapInUse(), 0u);
    });
    expectScreen(console.pc, 51, 53, 1, 19,
                 [](int row, int column) { return patternCell(row, column - 50); });
}

TEST(SaveSlots, OtherNumbersDoNothingButTheDetection) {
    // Mostly the direct neighbours of accepted numbers, plus zero, negatives and both limits of
    // int16_t.
    const int16_t others[] = {0,   -1,  11,  99,  102, 149, 152,  199,  201,   299,
                              301, 399, 401, 799, 801, 999, 1001, -100, 32767, -32768};
    for (int16_t number : others) {
        SCOPED_TRACE(number);
        SlotConsole console;
        console.run([&] {
            SaveRegion(1, 80, 1, 25, 1); // a real save, to see that restores leave it alone
            const size_t held = hostHeapInUse();
            // Slot 1's save comes before this, so the log entry checked below belongs to the save
            // with the unaccepted number.
            console.pc.clearInterruptLog();
            SaveRegion(1, 10, 1, 1, number);
            ASSERT_FALSE(console.pc.interruptLog().empty()) << "the adapter was detected";
            // AX = 1A00h is the video BIOS request for the display combination code.
            EXPECT_EQ(console.pc.interruptLog()[0].in.ax, 0x1A00);
            EXPECT_EQ(hostHeapInUse(), held);
            console.blank();
            RestoreRegion(1, 80, 1, 25, number);
            EXPECT_EQ(hostHeapInUse(), held);
            expectScreen(console.pc, 1, 0, 1, 0, patternCell);
            RestoreRegion(1, 80, 1, 25, 1);
            EXPECT_EQ(hostHeapInUse(), 0u) << "slot 1 still held its save";
        });
    }
}

TEST(SaveSlots, FailuresEndTheProgram) {
    struct Case {
        const char* name;
        int16_t left, right, top, bottom;
        size_t heapLimit;
        const char* report;
    };
    // Widths and heights are last - first + 1, so the first two cases give -4 and -1. 300 x 300 is
    // 90000 cells, more than 16 bits hold. The fourth is 65536 x 65536 = 2^32, which would wrap to
    // 0 in 32 bits and pass for an empty rectangle. The heap limit of 3999 is one byte short of
    // the 4000 a full page needs.
    const Case cases[] = {
        {"negative width", 10, 5, 1, 1, SIZE_MAX,
         "Subscript out of range in module DAXOINTR at address 0010:0301"},
        {"negative height", 1, 10, 5, 3, SIZE_MAX,
         "Subscript out of range in module DAXOINTR at address 0010:0301"},
        {"count beyond 16 bits", 1, 300, 1, 300, SIZE_MAX,
         "Subscript out of range in module DAXOINTR at address 0010:0301"},
        {"count beyond 32 bits", -32768, 32767, -32768, 32767, SIZE_MAX,
         "Subscript out of range in module DAXOINTR at address 0010:0301"},
        {"no memory", 1, 80, 1, 25, 3999, "Out of memory in module DAXOINTR at address 0010:0302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotConsole console;
        hostSetHeapLimit(c.heapLimit);
        const ProgramOutcome result =
            console.run([&] { SaveRegion(c.left, c.right, c.top, c.bottom, 5); });
        // The limit is set through a host function rather than on the console, so it is lifted
        // before the checks and the next case.
        hostSetHeapLimit(SIZE_MAX);
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(), "\r\n" + std::string(c.report) + "\r\n");
        EXPECT_EQ(hostHeapInUse(), 0u);
        expectScreen(console.pc, 1, 80, 1, 25, patternCell);
    }
}

TEST(RegionCopy, MovesWordsRowByRowBetweenThePageAndTheBuffer) {
    SlotConsole console;
    std::vector<uint16_t> written;
    console.run([&] {
        // Sized for the 2 rows by 3 columns copied below. The copy routines take top, left,
        // bottom, right, while SaveRegion takes left, right, top, bottom.
        uint16_t cells[6] = {};
        // Arguments: top, left, bottom, right, retrace flag, buffer.
        copyRegionFromScreen(2, 3, 3, 5, 0, cells);
        const uint16_t expected[6] = {patternCell(2, 3), patternCell(2, 4), patternCell(2, 5),
                                      patternCell(3, 3), patternCell(3, 4), patternCell(3, 5)};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(cells[i], expected[i]) << i;
        }
        console.blank();
        // Installed after blanking so that the list holds the copy's own writes, and removed
        // afterwards because the callback refers to a local vector.
        hostWatchProgramWrites([&](uint16_t, uint16_t offset) { written.push_back(offset); });
        copyRegionToScreen(20, 70, 21, 72, 0, cells);
        hostWatchProgramWrites(nullptr);
    });
    // A row is 160 bytes, so row 20, column 70 is 19 * 160 + 69 * 2 = 3178. Comparing whole lists
    // fixes the order and also demands one write per cell.
    const std::vector<uint16_t> ascending = {19 * 160 + 69 * 2, 19 * 160 + 70 * 2,
                                             19 * 160 + 71 * 2, 20 * 160 + 69 * 2,
                                             20 * 160 + 70 * 2, 20 * 160 + 71 * 2};
    EXPECT_EQ(written, ascending);
    expectScreen(console.pc, 70, 72, 20, 21,
                 [](int row, int column) { return patternCell(row - 18, column - 67); });
}

TEST(RegionCopy, MonochromeModeUsesItsOwnPage) {
    SlotConsole console(preset("mda"));
    ASSERT_EQ(console.pc.textSegment(), 0xB000);
    std::vector<uint16_t> segments;
    console.run([&] {
        SaveRegion(1, 80, 1, 25, 2);
        console.blank();
        hostWatchProgramWrites([&](uint16_t segment, uint16_t) { segments.push_back(segment); });
        RestoreRegion(1, 80, 1, 25, 2);
        hostWatchProgramWrites(nullptr);
    });
    // 80 x 25 = 2000 word writes, all to the monochrome segment B000h.
    EXPECT_EQ(segments, std::vector<uint16_t>(2000, 0xB000));
    expectScreen(console.pc, 1, 80, 1, 25, patternCell);
}

TEST(RegionCopy, ColourCgaMovesEveryCellInsideARetrace) {
    SlotConsole console(preset("cga"));
    console.run([&] {
        EmulatedPc& pc = console.pc;
        // A colour CGA shows snow when the processor touches video memory while the picture is
        // drawn. Accesses outside retrace are therefore compared with this starting count, and
        // neither copy may add to it.
        const uint64_t before = pc.videoAccessesOutsideRetrace();
        SaveRegion(11, 30, 3, 7, 9); // 100 cells
        EXPECT_EQ(cgaSnowFlag, 1);
        EXPECT_EQ(pc.videoAccessesInRetrace(), 100u);
        console.blank();
        RestoreRegion(41, 60, 13, 17, 9);
        // One access per cell: 20 x 5 = 100 for the save and 100 more for the restore. Blanking in
        // between adds none.
        EXPECT_EQ(pc.videoAccessesInRetrace(), 200u);
        EXPECT_EQ(pc.videoAccessesOutsideRetrace(), before);
        // Interrupts must be on again once the copies are done.
        EXPECT_TRUE(pc.interruptsEnabled());
        EXPECT_GT(pc.statusPortReads(), 0u);
    });
    expectScreen(console.pc, 41, 60, 13, 17,
                 [](int row, int column) { return patternCell(row - 10, column - 30); });
}

TEST(RegionCopy, OtherAdaptersNeverReadTheStatusPort) {
    for (const char* name : {"mda", "ega", "ega-mono", "vga", "vga-mono", "mcga", "none"}) {
        SCOPED_TRACE(name);
        // A fresh console per adapter keeps the status port count separate for each name.
        SlotConsole console(preset(name));
        console.run([&] {
            SaveRegion(1, 80, 1, 25, 10);
            EXPECT_EQ(cgaSnowFlag, 0);
            console.blank();
            RestoreRegion(1, 80, 1, 25, 10);
        });
        EXPECT_EQ(console.pc.statusPortReads(), 0u);
        expectScreen(console.pc, 1, 80, 1, 25, patternCell);
    }
}

} // namespace
