// The renderer's looks: how a PC cell shows on the terminal (glyph, colours in the terminal's
// depth, the monochrome adapter's attributes) and the attribute changes that bring the terminal
// from one look to another.
#include "screen_renderer.h"

#include "pc_palette.h"

namespace screentools {

namespace {

// PC colour number (0-7) to the ANSI colour index.
const uint8_t kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string csi(const std::string& parameters, char final) {
    return "\x1b[" + parameters + final;
}

std::string rgbParameters(int selector, uint8_t colour) {
    const Rgb& c = kVgaPalette[colour];
    return std::to_string(selector) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) +
           ";" + std::to_string(c.b);
}

void addParameter(std::string& parameters, const std::string& parameter) {
    if (!parameters.empty()) {
        parameters += ';';
    }
    parameters += parameter;
}

} // namespace

ScreenRenderer::Look ScreenRenderer::computeLook(uint8_t character, uint8_t attribute) const {
    Look look = kBlankLook;
    look.glyph = isBlankGlyph(character) ? 0x20 : character;
    if (depth_ == ColourDepth::kMonochrome) {
        // The monochrome adapter: black on black is invisible, black on white is reverse video,
        // foreground 1 is underlined; the intensity bit brightens and bit 7 blinks.
        const uint8_t colours = attribute & 0x77;
        if (colours == 0x00) {
            look.glyph = 0x20;
        } else if (colours == 0x70) {
            look.style.reverse = true;
        } else if ((attribute & 0x07) == 0x01) {
            look.style.underline = true;
        }
        look.style.bold = (attribute & 0x08) != 0;
        look.style.blink = (attribute & 0x80) != 0;
    } else {
        look.style.foreground = attribute & 0x0F;
        look.style.background = (attribute >> 4) & 0x07;
        look.style.blink = (attribute & 0x80) != 0;
    }
    if (look.glyph == 0x20) {
        look.style.foreground = 7;
        look.style.bold = false;
        look.style.blink = false;
    }
    return look;
}

ScreenRenderer::Style ScreenRenderer::styleFor(const Look& look, const Pen& pen) const {
    Style style = look.style;
    if (!look.foregroundMatters() && pen.styleKnown) {
        // A blank shows only its background (and underline or reverse): keep whatever
        // foreground, intensity and blink the terminal has now.
        style.foreground = pen.style.foreground;
        style.bold = pen.style.bold;
        style.blink = pen.style.blink;
    }
    return style;
}

std::string ScreenRenderer::colourParameter(bool background, uint8_t colour) const {
    if (depth_ == ColourDepth::kTrueColour) {
        return rgbParameters(background ? 48 : 38, colour);
    }
    const int base = background ? 40 : (colour >= 8 ? 90 : 30);
    return std::to_string(base + kAnsiIndex[colour & 7]);
}

std::string ScreenRenderer::styleChange(const Pen& pen, const Style& to) const {
    if (pen.styleKnown && pen.style == to) {
        return "";
    }
    if (depth_ == ColourDepth::kMonochrome) {
        const Style& from = pen.style;
        const bool turnsOff = !pen.styleKnown || (from.bold && !to.bold) ||
                              (from.underline && !to.underline) || (from.reverse && !to.reverse) ||
                              (from.blink && !to.blink);
        // Only the plain "on" codes and a reset, which every terminal without colours knows.
        std::string parameters = turnsOff ? "0" : "";
        const bool fresh = turnsOff;
        if (to.bold && (fresh || !from.bold)) {
            addParameter(parameters, "1");
        }
        if (to.underline && (fresh || !from.underline)) {
            addParameter(parameters, "4");
        }
        if (to.blink && (fresh || !from.blink)) {
            addParameter(parameters, "5");
        }
        if (to.reverse && (fresh || !from.reverse)) {
            addParameter(parameters, "7");
        }
        return csi(parameters == "0" ? "" : parameters, 'm');
    }
    std::string parameters;
    if (!pen.styleKnown) {
        parameters = "0;" + colourParameter(false, to.foreground) + ";" +
                     colourParameter(true, to.background) + (to.blink ? ";5" : "");
        return csi(parameters, 'm');
    }
    if (pen.style.foreground != to.foreground) {
        addParameter(parameters, colourParameter(false, to.foreground));
    }
    if (pen.style.background != to.background) {
        addParameter(parameters, colourParameter(true, to.background));
    }
    if (pen.style.blink != to.blink) {
        addParameter(parameters, to.blink ? "5" : "25");
    }
    return csi(parameters, 'm');
}

} // namespace screentools
