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
    if ((depth_ == ColourDepth::kAnsi16 ||
         (own_ != nullptr && depth_ != ColourDepth::kMonochrome)) &&
        look.style.foreground >= 8 && !features_.brightColours) {
        look.style.bold = true; // the bright colours are the normal ones in bold
    }
    // What the terminal lacks is not sent: the cell shows without it.
    look.style.bold = look.style.bold && features_.bold;
    look.style.underline = look.style.underline && features_.underline;
    look.style.blink = look.style.blink && features_.blink;
    look.style.reverse = look.style.reverse && features_.reverse;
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
    const int base = background ? 40 : (colour >= 8 && features_.brightColours ? 90 : 30);
    return std::to_string(base + kAnsiIndex[colour & 7]);
}

std::string ScreenRenderer::styleChange(const Pen& pen, const Style& to) const {
    if (pen.styleKnown && pen.style == to) {
        return "";
    }
    const Style& from = pen.style;
    // Only a reset turns an attribute off: the terminals' entries have no other way.
    const bool fresh = !pen.styleKnown || (from.bold && !to.bold) ||
                       (from.underline && !to.underline) || (from.reverse && !to.reverse) ||
                       (from.blink && !to.blink);
    const bool colours = depth_ != ColourDepth::kMonochrome;
    if (own_ != nullptr) {
        std::string out = fresh ? own_->exitAttributes : std::string();
        const struct {
            bool wanted, had;
            const std::string& enter;
        } attributes[] = {
            {to.bold, from.bold, own_->bold},
            {to.underline, from.underline, own_->underline},
            {to.blink, from.blink, own_->blink},
            {to.reverse, from.reverse, own_->reverse},
        };
        for (const auto& attribute : attributes) {
            if (attribute.wanted && (fresh || !attribute.had)) {
                out += attribute.enter;
            }
        }
        if (colours && (fresh || from.foreground != to.foreground)) {
            out += own_->foreground[to.foreground & 0x0F];
        }
        if (colours && to.background != kTerminalDefault &&
            (fresh || from.background != to.background)) {
            out += own_->background[to.background & 0x07];
        }
        return out;
    }
    std::string parameters = fresh ? "0" : "";
    if (colours && (fresh || from.foreground != to.foreground)) {
        addParameter(parameters, colourParameter(false, to.foreground));
    }
    if (colours && (fresh || from.background != to.background)) {
        addParameter(parameters, colourParameter(true, to.background));
    }
    const struct {
        bool wanted, had;
        const char* code;
    } attributes[] = {
        {to.bold, from.bold, "1"},
        {to.underline, from.underline, "4"},
        {to.blink, from.blink, "5"},
        {to.reverse, from.reverse, "7"},
    };
    for (const auto& attribute : attributes) {
        if (attribute.wanted && (fresh || !attribute.had)) {
            addParameter(parameters, attribute.code);
        }
    }
    return csi(parameters == "0" ? "" : parameters, 'm');
}

} // namespace screentools
