// Cell copies between video RAM and a buffer, snow-free on a colour CGA.
#include "pc_screen.h"
#include "pcbios.h"
#include "save_slots.h"

namespace screentools {

namespace {

uint16_t currentTextSegment() {
    return peekByte(kBiosDataSegment, kBiosVideoMode) == kModeMonoText ? kMonoTextSegment
                                                                       : kColourTextSegment;
}

// Waits for the start of a horizontal retrace and leaves interrupts off, so that the one cell
// moved next lands inside it.
void enterRetrace() {
    while ((readPort(kCgaStatusPort) & kCgaStatusRetrace) != 0) {
    }
    disableInterrupts();
    while ((readPort(kCgaStatusPort) & kCgaStatusRetrace) == 0) {
    }
}

// Copies one way: into `toBuffer` when it is given, else from `fromBuffer` to the screen.
void copyRegion(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t waitForRetrace,
                uint16_t* toBuffer, const uint16_t* fromBuffer) {
    const int16_t rows = static_cast<int16_t>(bottom - top + 1);
    const int16_t columns = static_cast<int16_t>(right - left + 1);
    if (rows <= 0 || columns <= 0) {
        return;
    }
    const bool snowFree = waitForRetrace == 1;
    const uint16_t segment = currentTextSegment();
    uint16_t rowStart = cellOffset(top, left);
    uint32_t next = 0;
    for (int16_t r = 0; r < rows; ++r) {
        uint16_t offset = rowStart;
        for (int16_t c = 0; c < columns; ++c) {
            if (snowFree) {
                enterRetrace();
            }
            if (toBuffer != nullptr) {
                toBuffer[next] = peekWord(segment, offset);
            } else {
                pokeWord(segment, offset, fromBuffer[next]);
            }
            if (snowFree) {
                enableInterrupts();
            }
            ++next;
            offset = static_cast<uint16_t>(offset + kBytesPerCell);
        }
        rowStart = static_cast<uint16_t>(rowStart + kBytesPerRow);
    }
}

} // namespace

void copyRegionFromScreen(const int16_t& top, const int16_t& left, const int16_t& bottom,
                          const int16_t& right, const int16_t& waitForRetrace, uint16_t* cells) {
    copyRegion(top, left, bottom, right, waitForRetrace, cells, nullptr);
}

void copyRegionToScreen(const int16_t& top, const int16_t& left, const int16_t& bottom,
                        const int16_t& right, const int16_t& waitForRetrace,
                        const uint16_t* cells) {
    copyRegion(top, left, bottom, right, waitForRetrace, nullptr, cells);
}

} // namespace screentools
