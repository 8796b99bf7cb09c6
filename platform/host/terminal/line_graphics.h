// How the code page 437 glyphs show on a terminal that does not take UTF-8 (its locale's
// character set is not UTF-8, as with LANG=C): the line graphics (box lines, shades, a few
// symbols) through the terminal's alternate character set where its terminfo description maps
// them (acsc), everything else as the nearest ASCII character, as terminfo programs do. Double
// box lines become single ones there: the alternate set has no others.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace screentools {

// One glyph's bytes (at most three: UTF-8 of the Basic Multilingual Plane), and whether they
// are sent in the alternate character set. Held in place: a renderer makes 256 of them.
struct GlyphForm {
    char bytes[3] = {};
    uint8_t length = 0;
    bool alternate = false;

    std::string_view text() const { return {bytes, length}; }
};
using GlyphForms = std::array<GlyphForm, 256>;

// The glyphs as UTF-8.
GlyphForms utf8GlyphForms();
// The glyphs without UTF-8; `alternateCharacters` holds acsc's pairs (the VT100 line-drawing
// character, then the terminal's own), empty for a terminal without an alternate set.
GlyphForms glyphFormsWithoutUtf8(const std::string& alternateCharacters);
// The ASCII character nearest to a glyph.
char nearestAscii(uint8_t code);

} // namespace screentools
