// Recolouring: attribute bytes written straight into the text page of video RAM.
#include "drawing.h"
#include "drawing_internal.h"
#include "pc_screen.h"
#include "pcbios.h"
#include "toolkit_state_internal.h"

namespace screentools {

namespace {

const uint32_t kPageRows = kScreenRows;
// A page never reaches beyond its 64 KiB segment.
const uint32_t kMaxPageCells = 0x8000;

// Taken from the BIOS on the first call and kept for the run; segment 0 means not yet taken.
uint16_t videoSegment = 0;
const uint16_t kPageOffset = 0;
uint16_t textColumns = 0;

void takeVideoState() {
    const int8_t mode = static_cast<int8_t>(peekByte(kBiosDataSegment, kBiosVideoMode));
    if (mode >= 0 && mode <= 3) {
        videoSegment = kColourTextSegment;
    } else if (mode == kModeMonoText) {
        videoSegment = kMonoTextSegment;
    } else {
        // Graphics modes have no attribute bytes to write.
        drawingFail(kStepVideoMode);
    }
    textColumns = peekWord(kBiosDataSegment, kBiosColumns);
}

} // namespace

void setRegionAttributes(int16_t left, int16_t right, int16_t top, int16_t bottom,
                         int16_t foreground, int16_t background) {
    if (videoSegment == 0) {
        takeVideoState();
    }
    const uint8_t attribute =
        static_cast<uint8_t>((foreground & 0x0F) | ((background & 0x0F) << 4));
    uint32_t pageCells = textColumns * kPageRows;
    if (pageCells > kMaxPageCells) {
        pageCells = kMaxPageCells;
    }
    const uint16_t rowEnd = static_cast<uint16_t>(bottom);
    const uint16_t columnEnd = static_cast<uint16_t>(right);
    for (uint16_t i = static_cast<uint16_t>(top - 1); i < rowEnd; ++i) {
        const uint32_t rowStart = static_cast<uint32_t>(i) * textColumns;
        if (rowStart >= pageCells) {
            break; // this row and all below it lie beyond the page
        }
        for (uint16_t j = static_cast<uint16_t>(left - 1); j < columnEnd; ++j) {
            const uint32_t cell = rowStart + j;
            if (cell >= pageCells) {
                break;
            }
            pokeByte(videoSegment, static_cast<uint16_t>(kPageOffset + cell * kBytesPerCell + 1),
                     attribute);
        }
    }
}

void RecolourRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                    const int16_t& bottom, const int16_t& foreground, const int16_t& background) {
    setRegionAttributes(left, right, top, bottom, foreground, background);
}

void regionAttributesReset() {
    videoSegment = 0;
    textColumns = 0;
}

} // namespace screentools
