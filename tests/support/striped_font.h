// A made-up font whose every glyph line differs from its neighbours', so that a picture drawn
// with a wrong glyph, line or column shows it; the picture tests need no font file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc_font.h"

namespace screentools::picture {

inline PcFont stripedFont() {
    PcFont font;
    for (size_t code = 0; code < 256; ++code) {
        for (size_t line = 0; line < 16; ++line) {
            font.glyphs[code][line] = static_cast<uint8_t>(code ^ (line * 37));
        }
    }
    return font;
}

} // namespace screentools::picture
