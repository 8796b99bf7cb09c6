// The PC's character set as an 8x16 bitmap font, read from a Linux console font file (PSF 1 or
// 2, gzip-compressed or not) and arranged by code page 437 code through the font's Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pcsim {

// The console font that Debian's console-data package installs: the VGA character set.
extern const char kDefaultFontPath[];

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

// Reads the font and finds, for each code page 437 code, the glyph that the font's Unicode
// table gives the code's character. Code 0 shows as a space, as on the PC. Throws FontError for
// a missing or unreadable file, a font that is not 8x16, one without a Unicode table and one
// that lacks a character of the code page.
PcFont loadPcFont(const std::string& path);

} // namespace pcsim
