#include "line_graphics.h"

#include "cp437.h"

namespace screentools {

namespace {

// Codes 0-31 and 128-255 as their nearest ASCII characters (32-126 are ASCII already; 127, the
// house, is a caret). Box lines become '-', '|' or '+', shades and blocks '#'.
const char kLowAscii[] = " @@*****#o#oodd*><|!PS_|^v><L-^v";
const char kHighAscii[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
                          "###|++++++|+++++++++-++++++++-+++++++++++++#####"
                          "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
static_assert(sizeof kLowAscii == 33 && sizeof kHighAscii == 129, "one character per code");

// The glyphs the VT100 line-drawing set has, by the character that names each in acsc.
struct LineGraphic {
    uint8_t code;
    char vt100;
};
const LineGraphic kLineGraphics[] = {
    // Horizontal and vertical lines, single and double.
    {0xC4, 'q'},
    {0xCD, 'q'},
    {0xB3, 'x'},
    {0xBA, 'x'},
    // Corners: upper left, upper right, lower left, lower right.
    {0xDA, 'l'},
    {0xC9, 'l'},
    {0xD5, 'l'},
    {0xD6, 'l'},
    {0xBF, 'k'},
    {0xBB, 'k'},
    {0xB8, 'k'},
    {0xB7, 'k'},
    {0xC0, 'm'},
    {0xC8, 'm'},
    {0xD4, 'm'},
    {0xD3, 'm'},
    {0xD9, 'j'},
    {0xBC, 'j'},
    {0xBE, 'j'},
    {0xBD, 'j'},
    // Tees pointing right, left, down and up, and the crossing.
    {0xC3, 't'},
    {0xCC, 't'},
    {0xC6, 't'},
    {0xC7, 't'},
    {0xB4, 'u'},
    {0xB9, 'u'},
    {0xB5, 'u'},
    {0xB6, 'u'},
    {0xC2, 'w'},
    {0xCB, 'w'},
    {0xD1, 'w'},
    {0xD2, 'w'},
    {0xC1, 'v'},
    {0xCA, 'v'},
    {0xCF, 'v'},
    {0xD0, 'v'},
    {0xC5, 'n'},
    {0xCE, 'n'},
    {0xD8, 'n'},
    {0xD7, 'n'},
    // Shades, the block, and the symbols the set has.
    {0xB0, 'a'},
    {0xB1, 'a'},
    {0xB2, 'a'},
    {0xDB, '0'},
    {0xFE, '0'},
    {0x04, '`'},
    {0xF8, 'f'},
    {0xF1, 'g'},
    {0xF9, '~'},
    {0xFA, '~'},
    {0x07, '~'},
    {0xF3, 'y'},
    {0xF2, 'z'},
    {0xE3, '{'},
    {0x9C, '}'},
    {0x18, '-'},
    {0x19, '.'},
    {0x1A, '+'},
    {0x1B, ','},
};

} // namespace

char nearestAscii(uint8_t code) {
    if (code < 32) {
        return kLowAscii[code];
    }
    if (code < 127) {
        return static_cast<char>(code);
    }
    return code == 127 ? '^' : kHighAscii[code - 128];
}

GlyphForms utf8GlyphForms() {
    GlyphForms forms;
    for (int code = 0; code < 256; ++code) {
        GlyphForm& form = forms[code];
        form.length = static_cast<uint8_t>(
            encodeUtf8(cp437ToUnicode(static_cast<uint8_t>(code)), form.bytes));
    }
    return forms;
}

GlyphForms glyphFormsWithoutUtf8(const std::string& alternateCharacters) {
    GlyphForms forms;
    for (int code = 0; code < 256; ++code) {
        forms[code].bytes[0] = nearestAscii(static_cast<uint8_t>(code));
        forms[code].length = 1;
    }
    for (const LineGraphic& graphic : kLineGraphics) {
        // acsc: pairs of the VT100 character and the terminal's character for it.
        for (size_t i = 0; i + 1 < alternateCharacters.size(); i += 2) {
            if (alternateCharacters[i] == graphic.vt100) {
                forms[graphic.code] = {{alternateCharacters[i + 1]}, 1, true};
                break;
            }
        }
    }
    return forms;
}

} // namespace screentools
