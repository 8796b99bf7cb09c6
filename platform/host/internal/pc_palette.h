// The PC's sixteen colours as a VGA shows them in text mode: the one palette of every front end
// that draws colours of its own (the terminal's 24-bit colours, the pictures, the page's canvas).
#pragma once

#include <array>
#include <cstdint>

namespace screentools {

struct Rgb {
    uint8_t r, g, b;
};

// Indexed by the PC's colour number; the monochrome adapter's normal and intense green are
// shown as its grey 7 and white 15.
extern const std::array<Rgb, 16> kVgaPalette;

} // namespace screentools
