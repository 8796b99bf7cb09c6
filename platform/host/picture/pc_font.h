// The PC's character set as an 8x16 bitmap font, taken from the bytes of a Linux console font
// (PSF 1 or 2) and arranged by code page 437 code through the font's Unicode table. pcsim reads
// the font from a file; the browser's page fetches it.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace screentools::picture {

const int kGlyphWidth = 8;
const int kGlyphHeight = 16;

// One glyph per code page 437 code: 16 rows, the leftmost pixel in the top bit.
struct PcFont {
    std::array<std::array<uint8_t, kGlyphHeight>, 256> glyphs{};
};

// A font file that cannot be used; the message names the file and says why.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Finds, for each code page 437 code, the glyph that the font's Unicode table gives the code's
// character. Code 0 shows as a space, as on the PC. Throws FontError, naming the font as `name`,
// for bytes that are no PSF font, a font that is not 8x16, one without a Unicode table and one
// that lacks a character of the code page.
PcFont parsePcFont(const std::vector<uint8_t>& bytes, const std::string& name);

// Console fonts are a few kilobytes; anything far larger is not one.
const size_t kMaxFontBytes = 4 << 20;

} // namespace screentools::picture
