/*
 * Builds a font indexed by code page 437 code from the bytes of a PSF file. The first bytes select
 * one of two parsers, and both reduce their format to the same FontFile: where the glyphs start,
 * how many there are and which characters each one shows. parsePcFont then walks that table,
 * converts the characters to codes and copies the bitmaps. The parsers check that the glyphs lie
 * inside the file, which the later copying relies on. Any failure throws a FontError, so a caller
 * never gets a partly filled font.
 */
#include "pc_font.h"

#include <cstring>
#include <vector>

#include "cp437.h"

namespace screentools::picture {

namespace {

const uint8_t kPsf1Magic[2] = {0x36, 0x04};
const uint8_t kPsf1Has512 = 0x01;
const uint8_t kPsf1HasTable = 0x02;
const uint8_t kPsf1HasSequences = 0x04;
const uint16_t kPsf1Separator = 0xFFFF;
const uint16_t kPsf1SequenceStart = 0xFFFE;

const uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
const uint32_t kPsf2HasTable = 0x01;
const uint8_t kPsf2Separator = 0xFF;
const uint8_t kPsf2SequenceStart = 0xFE;

// Reads four bytes, lowest first: 10 01 00 00 (hex) gives 0x110, or 272. There is no range check
// here, so the caller must know that at + 3 is inside the bytes.
uint32_t little32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The glyphs and, per glyph, the characters it shows, whatever the file's format.
struct FontFile {
    size_t glyphCount = 0;
    size_t glyphOffset = 0;
    std::vector<std::vector<char32_t>> characters;
};

// Must run before the glyphs are copied or the table behind them is read. Counts and offsets have
// to be bounded beforehand, so that the product and sum cannot wrap where size_t has 32 bits.
void checkGlyphsFit(const FontFile& font, const std::vector<uint8_t>& bytes,
                    const std::string& path) {
    if (font.glyphOffset + font.glyphCount * kGlyphHeight > bytes.size()) {
        throw FontError("the font " + path + " ends inside its glyphs");
    }
}

// Needs at least four bytes, which parsePcFont checks before calling.
FontFile parsePsf1(const std::vector<uint8_t>& bytes, const std::string& path) {
    const uint8_t mode = bytes[2];
    if (bytes[3] != kGlyphHeight) {
        throw FontError("the font " + path + " has " + std::to_string(bytes[3]) +
                        "-line glyphs, not 16");
    }
    if ((mode & (kPsf1HasTable | kPsf1HasSequences)) == 0) {
        throw FontError("the font " + path + " has no Unicode table");
    }
    FontFile font;
    font.glyphCount = (mode & kPsf1Has512) ? 512 : 256;
    font.glyphOffset = 4;
    font.characters.resize(font.glyphCount);
    checkGlyphsFit(font, bytes, path);
    // The table starts right behind the glyphs: at byte 4 + 256 * 16 = 4100 for 256 glyphs, or
    // 8196 for 512.
    size_t at = font.glyphOffset + font.glyphCount * kGlyphHeight;
    bool inSequence = false;
    // Only a separator moves on to the next glyph, so a glyph may have any number of entries, even
    // none. The loop ends after the last glyph's separator and ignores bytes beyond it.
    for (size_t glyph = 0; glyph < font.glyphCount;) {
        if (at + 2 > bytes.size()) {
            throw FontError("the font " + path + " ends inside its Unicode table");
        }
        const uint16_t value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        if (value == kPsf1Separator) {
            ++glyph;
            inSequence = false;
        } else if (value == kPsf1SequenceStart) {
            inSequence = true; // combining sequences: not characters of their own
        } else if (!inSequence) {
            font.characters[glyph].push_back(value);
        }
    }
    return font;
}

FontFile parsePsf2(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (bytes.size() < 32) {
        throw FontError("the font " + path + " ends inside its header");
    }
    const uint32_t headerSize = little32(bytes, 8);
    const uint32_t flags = little32(bytes, 12);
    const uint32_t length = little32(bytes, 16);
    const uint32_t glyphBytes = little32(bytes, 20);
    const uint32_t height = little32(bytes, 24);
    const uint32_t width = little32(bytes, 28);
    if (width != kGlyphWidth || height != kGlyphHeight || glyphBytes != kGlyphHeight) {
        throw FontError("the font " + path + " has " + std::to_string(width) + "x" +
                        std::to_string(height) + " glyphs, not 8x16");
    }
    if ((flags & kPsf2HasTable) == 0) {
        throw FontError("the font " + path + " has no Unicode table");
    }
    // These limits come before the resize and the size check: they bound the memory a damaged
    // header can ask for and keep the arithmetic of checkGlyphsFit in range.
    if (length == 0 || length > kMaxFontBytes || headerSize > kMaxFontBytes) {
        throw FontError("the font " + path + " has an impossible header");
    }
    FontFile font;
    font.glyphCount = length;
    font.glyphOffset = headerSize;
    font.characters.resize(font.glyphCount);
    checkGlyphsFit(font, bytes, path);
    size_t at = font.glyphOffset + font.glyphCount * kGlyphHeight;
    bool inSequence = false;
    for (size_t glyph = 0; glyph < font.glyphCount;) {
        if (at >= bytes.size()) {
            throw FontError("the font " + path + " ends inside its Unicode table");
        }
        // The two markers, FFh and FEh, never occur in UTF-8, so testing for them before decoding
        // cannot mistake part of a character for one.
        if (bytes[at] == kPsf2Separator) {
            ++at;
            ++glyph;
            inSequence = false;
        } else if (bytes[at] == kPsf2SequenceStart) {
            ++at;
            inSequence = true;
        } else {
            char32_t character;
            // Characters inside a sequence are decoded too, though not kept, because decoding is
            // what carries the position past them to the next marker.
            if (!decodeUtf8(bytes.data(), at, bytes.size(), character)) {
                throw FontError("the font " + path + " has a malformed Unicode table");
            }
            if (!inSequence) {
                font.characters[glyph].push_back(character);
            }
        }
    }
    return font;
}

// Formats a code for the error message, so 27 becomes "1Bh". The value must lie in 0-255, or the
// digit lookup leaves its table.
std::string hexByte(int value) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[value >> 4], kDigits[value & 15]} + "h";
}

} // namespace

PcFont parsePcFont(const std::vector<uint8_t>& bytes, const std::string& path) {
    FontFile file;
    // The size test comes first, so that memcmp and the parsers' header reads stay inside short or
    // empty input.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf2Magic, 4) == 0) {
        file = parsePsf2(bytes, path);
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPsf1Magic, 2) == 0) {
        file = parsePsf1(bytes, path);
    } else {
        throw FontError("the font " + path + " is not a PSF console font");
    }

    PcFont font;
    std::array<bool, 256> found{};
    for (size_t glyph = 0; glyph < file.glyphCount; ++glyph) {
        for (char32_t character : file.characters[glyph]) {
            const int code = screentools::unicodeToCp437(character);
            if (code < 0 || found[static_cast<size_t>(code)]) {
                continue; // the first glyph a character has is the one shown
            }
            found[static_cast<size_t>(code)] = true;
            std::memcpy(font.glyphs[static_cast<size_t>(code)].data(),
                        bytes.data() + file.glyphOffset + glyph * kGlyphHeight, kGlyphHeight);
        }
    }
    // Has to follow the loop, to replace whatever glyph the table gave code 0, and precede the
    // count below. If the font lacks a space, both 00h and 20h are reported missing.
    font.glyphs[0] = font.glyphs[' '];
    found[0] = found[' '];
    std::string missing;
    int missingCount = 0;
    for (int code = 0; code < 256; ++code) {
        if (!found[static_cast<size_t>(code)]) {
            // The count covers every missing code but the message names only the first eight: with
            // ten missing it says 10, lists eight and ends in " ...".
            if (++missingCount <= 8) {
                missing += (missing.empty() ? "" : " ") + hexByte(code);
            }
        }
    }
    if (missingCount > 0) {
        throw FontError("the font " + path + " has no glyph for " + std::to_string(missingCount) +
                        " of the codes of code page 437 (" + missing +
                        (missingCount > 8 ? " ..." : "") + ")");
    }
    return font;
}

} // namespace screentools::picture
