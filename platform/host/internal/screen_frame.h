// What a screen shows at one moment, as every front end takes it from the emulated PC: the text
// page and the cursor.
#pragma once

#include <array>
#include <cstdint>

#include "pc_screen.h"

namespace screentools {

struct ScreenFrame {
    std::array<uint8_t, kPageBytes> page{}; // character, attribute per cell, row by row
    bool cursorVisible = false;
    int cursorRow = 0;    // 0-based
    int cursorColumn = 0; // 0-based
    bool cursorUnderline = true;
    bool operator==(const ScreenFrame&) const = default;
};

// A cursor shape (start line high byte, end line low byte) that starts in the lower half of the
// character cell shows as an underline, any other as a block.
bool cursorShapeIsUnderline(uint16_t shape, bool monochrome);

class EmulatedPc;
// The screen the PC shows now.
ScreenFrame screenFrameOf(const EmulatedPc& pc);

} // namespace screentools
