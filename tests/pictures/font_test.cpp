// The console font reader: the installed Debian font, PSF 1 and 2 files arranged through their
// Unicode tables, compressed or not, and the files it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "cp437.h"
#include "font_file.h"
#include "support/scratch_directory.h"

using namespace pcsim;
using namespace screentools::picture;

namespace {

char32_t unicodeOf(int code) {
    const std::string& utf8 = screentools::cp437ToUtf8(static_cast<uint8_t>(code));
    const auto byte = [&](size_t i) {
        return static_cast<char32_t>(static_cast<uint8_t>(utf8[i]));
    };
    if (utf8.size() == 1) {
        return byte(0);
    }
    if (utf8.size() == 2) {
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    }
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// A glyph that tells which code it was made for: every line holds the code.
std::string glyphFor(int code) {
    return std::string(kGlyphHeight, static_cast<char>(code));
}

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A PSF 1 font of 512 glyphs, the 256 of the code page stored backwards from glyph 511, each
// with a combining sequence that must not count. `skip` leaves one code out of the table.
std::string psf1Font(int skip = -1, uint8_t height = 16, uint8_t mode = 0x03) {
    std::string out = {0x36, 0x04, static_cast<char>(mode), static_cast<char>(height)};
    for (int glyph = 0; glyph < 512; ++glyph) {
        const int code = 511 - glyph;
        out += code < 256 ? glyphFor(code) : std::string(height, '\0');
    }
    // Each character, then a combining sequence, which names no character of its own.
    std::string table;
    for (int glyph = 0; glyph < 512; ++glyph) {
        const int code = 511 - glyph;
        if (code < 256 && code != skip) {
            put16(table, unicodeOf(code));
            put16(table, 0xFFFE);
            put16(table, 'Q');
            put16(table, 0x0301);
        }
        put16(table, 0xFFFF);
    }
    return out + table;
}

// A PSF 2 font of 256 glyphs, stored backwards, its table in UTF-8.
std::string psf2Font(uint32_t width = 8, uint32_t flags = 1) {
    std::string out = "\x72\xB5\x4A\x86";
    put32(out, 0);
    put32(out, 32);
    put32(out, flags);
    put32(out, 256);
    put32(out, 16);
    put32(out, 16);
    put32(out, width);
    std::string table;
    for (int glyph = 0; glyph < 256; ++glyph) {
        out += glyphFor(255 - glyph);
        table += screentools::cp437ToUtf8(static_cast<uint8_t>(255 - glyph)) + "\xFF";
    }
    return out + table;
}

void writeGzip(const std::string& path, const std::string& bytes) {
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    ASSERT_EQ(gzclose(file), Z_OK);
}

std::string loadError(const std::string& path) {
    try {
        loadPcFont(path);
    } catch (const FontError& error) {
        return error.what();
    }
    return "<loaded>";
}

} // namespace

TEST(PcFont, InstalledConsoleFontHasTheWholeCodePage) {
    const PcFont font = loadPcFont(kDefaultFontPath);
    for (int line = 0; line < kGlyphHeight; ++line) {
        EXPECT_EQ(font.glyphs[' '][line], 0) << line;
        EXPECT_EQ(font.glyphs[0][line], 0) << "code 0 shows as a space";
    }
    // The full block fills its cell; the lower and upper half blocks share it out.
    for (int line = 0; line < kGlyphHeight; ++line) {
        EXPECT_EQ(font.glyphs[0xDB][line], 0xFF) << line;
        EXPECT_EQ(font.glyphs[0xDC][line] ^ font.glyphs[0xDF][line], 0xFF) << line;
    }
    EXPECT_EQ(font.glyphs[0xDF][0], 0xFF);
    EXPECT_EQ(font.glyphs[0xDC][15], 0xFF);
    // The horizontal line reaches the cell's right edge, where the ninth column continues it.
    bool reachesRight = false;
    for (int line = 0; line < kGlyphHeight; ++line) {
        reachesRight = reachesRight || (font.glyphs[0xC4][line] & 0x01);
    }
    EXPECT_TRUE(reachesRight);
    EXPECT_NE(font.glyphs['A'], font.glyphs['B']);
    EXPECT_NE(font.glyphs[0x01], font.glyphs[0x02]); // the two smiling faces
}

TEST(PcFont, GlyphsComeThroughTheUnicodeTableInEveryFormat) {
    ScratchDirectory scratch;
    writeFileContents("font1.psf", psf1Font());
    writeGzip("font1.psf.gz", psf1Font());
    writeFileContents("font2.psf", psf2Font());
    writeGzip("font2.psf.gz", psf2Font());
    for (const char* name : {"font1.psf", "font1.psf.gz", "font2.psf", "font2.psf.gz"}) {
        SCOPED_TRACE(name);
        const PcFont font = loadPcFont(name);
        for (int code = 1; code < 256; ++code) {
            ASSERT_EQ(font.glyphs[static_cast<size_t>(code)][5], code) << code;
        }
        EXPECT_EQ(font.glyphs[0][5], ' ');
    }
}

TEST(PcFont, UnusableFilesAreRefusedWithTheReason) {
    ScratchDirectory scratch;
    std::string truncatedTable = psf2Font();
    truncatedTable.resize(truncatedTable.size() - 10);
    std::string truncatedGlyphs = psf1Font();
    truncatedGlyphs.resize(1000);
    std::string badUtf8 = psf2Font();
    badUtf8[32 + 256 * 16] = '\x80';
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text.psf", "this is no font at all", "is not a PSF console font"},
        {"empty.psf", "", "is not a PSF console font"},
        {"8x14.psf", psf1Font(-1, 14), "has 14-line glyphs, not 16"},
        {"notable.psf", psf1Font(-1, 16, 0x01), "has no Unicode table"},
        {"notable2.psf", psf2Font(8, 0), "has no Unicode table"},
        {"wide.psf", psf2Font(9), "has 9x16 glyphs, not 8x16"},
        {"short-table.psf", truncatedTable, "ends inside its Unicode table"},
        {"short-glyphs.psf", truncatedGlyphs, "ends inside its glyphs"},
        {"header.psf", std::string("\x72\xB5\x4A\x86\x00\x00", 6), "ends inside its header"},
        {"utf8.psf", badUtf8, "has a malformed Unicode table"},
        {"lacks-A.psf", psf1Font('A'), "has no glyph for 1 of the codes of code page 437 (41h)"},
    };
    for (const auto& c : cases) {
        writeFileContents(c.name, c.bytes);
        const std::string message = loadError(c.name);
        EXPECT_NE(message.find(std::string("the font ") + c.name), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    }
    const std::string missing = loadError(scratch.path() + "/none.psf.gz");
    EXPECT_EQ(missing,
              "cannot open the font " + scratch.path() + "/none.psf.gz: No such file or directory");
}
