#include "scrolling.h"

#include "pcbios.h"

namespace screentools {

namespace {

// AL holds the line count; the BIOS blanks the whole window for a count beyond its height.
const int32_t kLargestCount = 255;

} // namespace

void ScrollRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                  const int16_t& bottom, const int16_t& lines, const int16_t& colour) {
    if (left > right || top > bottom) {
        return;
    }
    if (lines == 0) {
        return;
    }

    // Counted in 32 bits so that -(-32768) does not overflow; a count wider than AL would
    // spill into AH and ask the BIOS for another service, so it is held at the largest one.
    int32_t count = lines > 0 ? static_cast<int32_t>(lines) : -static_cast<int32_t>(lines);
    if (count > kLargestCount) {
        count = kLargestCount;
    }

    // BH is the attribute of the freed lines: background colour MOD 8, with the remainder
    // taking the sign of colour, so -1 gives F0h. BL stays 0.
    RegisterSet registers{
        .ax = static_cast<uint16_t>((lines > 0 ? kVideoScrollUp : kVideoScrollDown) + count),
        .bx = static_cast<uint16_t>((static_cast<int32_t>(colour) % 8) * 4096),
        .cx = static_cast<uint16_t>(static_cast<int32_t>(top) * 256 + left - 257),
        .dx = static_cast<uint16_t>(static_cast<int32_t>(bottom) * 256 + right - 257)};

    int16_t videoBios = kVideoInterrupt;
    callInterrupt(videoBios, registers, registers);
}

} // namespace screentools
