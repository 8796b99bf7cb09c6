// The 19 numbered save slots and their buffers.
#include "save_slots.h"

#include "toolkit_state_internal.h"

#include "adapter_detection.h"
#include "machine_heap.h"
#include "textconsole.h"

namespace screentools {

namespace {

const int16_t kSlotNumbers[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,
                                100, 101, 150, 151, 200, 300, 400, 800, 1000};
const uint8_t kSlotCount = sizeof(kSlotNumbers) / sizeof(kSlotNumbers[0]);
const uint8_t kNoSlot = 0xFF;

const uint16_t kStepSaveCount = 0x0301;
const uint16_t kStepSaveBuffer = 0x0302;

// Slot i holds a save when slotSaved[i] is set: slotCount[i] cells in slotCells[i] (a save
// of no cells needs no buffer).
bool slotSaved[kSlotCount];
int16_t slotCount[kSlotCount];
uint16_t* slotCells[kSlotCount];

uint8_t slotIndexOf(int16_t number) {
    for (uint8_t i = 0; i < kSlotCount; ++i) {
        if (kSlotNumbers[i] == number) {
            return i;
        }
    }
    return kNoSlot;
}

void emptySlot(uint8_t index) {
    if (slotCells[index] != nullptr) {
        machineRelease(slotCells[index]);
    }
    slotSaved[index] = false;
    slotCount[index] = 0;
    slotCells[index] = nullptr;
}

// Whether columns x rows is a cell count of 0 to 32767: not negative, and within 16 bits.
bool holdableCount(int32_t columns, int32_t rows) {
    if (columns == 0 || rows == 0) {
        return true;
    }
    if ((columns < 0) != (rows < 0)) {
        return false;
    }
    const int32_t columnCount = columns < 0 ? -columns : columns;
    const int32_t rowCount = rows < 0 ? -rows : rows;
    return columnCount <= 0x7FFF / rowCount;
}

// Cells in the rectangle, 0 when it has no rows or no columns.
int32_t cellsIn(int16_t left, int16_t right, int16_t top, int16_t bottom) {
    const int32_t columns = static_cast<int32_t>(right) - left + 1;
    const int32_t rows = static_cast<int32_t>(bottom) - top + 1;
    return columns > 0 && rows > 0 ? columns * rows : 0;
}

} // namespace

void SaveRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                const int16_t& bottom, const int16_t& slot) {
    IsSnowyCga();
    const int32_t columns = static_cast<int32_t>(right) - left + 1;
    const int32_t rows = static_cast<int32_t>(bottom) - top + 1;
    const uint8_t index = slotIndexOf(slot);
    if (index == kNoSlot) {
        return;
    }
    emptySlot(index);
    // The cell count is a 16-bit signed number; a rectangle whose count is negative or does not
    // fit cannot be held.
    if (!holdableCount(columns, rows)) {
        fatalError(kErrorSubscriptOutOfRange, kLocationToolkit, kStepSaveCount);
    }
    // A rectangle without rows or columns (both negative) has nothing to hold.
    const int16_t held = static_cast<int16_t>(columns > 0 && rows > 0 ? columns * rows : 0);
    if (held > 0) {
        uint16_t* cells = static_cast<uint16_t*>(machineAllocate(static_cast<uint16_t>(held * 2)));
        if (cells == nullptr) {
            fatalError(kErrorOutOfMemory, kLocationToolkit, kStepSaveBuffer);
        }
        slotCells[index] = cells;
        copyRegionFromScreen(top, left, bottom, right, cgaSnowFlag, cells);
    }
    slotCount[index] = held;
    slotSaved[index] = true;
}

void RestoreRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                   const int16_t& bottom, const int16_t& slot) {
    const uint8_t index = slotIndexOf(slot);
    if (index == kNoSlot || !slotSaved[index]) {
        return;
    }
    const int16_t count = slotCount[index];
    const uint16_t* cells = slotCells[index];
    if (cellsIn(left, right, top, bottom) <= count) {
        copyRegionToScreen(top, left, bottom, right, cgaSnowFlag, cells);
    } else {
        // More cells than were saved: the full rows the save covers, then what is left of it at
        // the start of the next row; the rest of the rectangle keeps what it shows.
        const int32_t width = static_cast<int32_t>(right) - left + 1;
        const int32_t fullRows = count / width;
        const int32_t rest = count % width;
        if (fullRows > 0) {
            const int16_t lastFullRow = static_cast<int16_t>(top + fullRows - 1);
            copyRegionToScreen(top, left, lastFullRow, right, cgaSnowFlag, cells);
        }
        if (rest > 0) {
            const int16_t partRow = static_cast<int16_t>(top + fullRows);
            const int16_t partRight = static_cast<int16_t>(left + rest - 1);
            copyRegionToScreen(partRow, left, partRow, partRight, cgaSnowFlag,
                               cells + fullRows * width);
        }
    }
    emptySlot(index);
}

int16_t freeSaveSlot() {
    for (uint8_t i = 0; i < kSlotCount; ++i) {
        if (!slotSaved[i]) {
            return kSlotNumbers[i];
        }
    }
    return 0;
}

void saveSlotsReset() {
    for (uint8_t i = 0; i < kSlotCount; ++i) {
        emptySlot(i);
    }
}

} // namespace screentools
