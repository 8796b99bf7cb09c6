// The 16 PC colours by name and an attribute (text colour, background, blink) as a value.
#pragma once

#include <stdint.h>

namespace screentools {

// The colour numbers the routines take, 0-15.
enum class Colour : uint8_t {
    kBlack,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kWhite,
    kGrey,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kBrightWhite,
};

// A colour's number, as the routines that take numbers want it.
constexpr int16_t colourNumber(Colour colour) {
    return static_cast<int16_t>(colour);
}

// Text in one colour on a background, blinking or not. The console's setColour takes the
// background's number AND 7 (a light background shows as its dark twin) and the toolkit's
// direct writes (RecolourRegion, the shadow) the whole number.
struct Attribute {
    Colour text;
    Colour background;
    bool blink = false;

    // The text colour as setColour takes it: 16 more when blinking.
    constexpr int16_t consoleForeground() const {
        return static_cast<int16_t>(colourNumber(text) + (blink ? 16 : 0));
    }
    // The attribute byte that setColour makes of it.
    constexpr uint8_t consoleByte() const {
        return static_cast<uint8_t>(colourNumber(text) | (colourNumber(background) & 7) << 4 |
                                    (blink ? 0x80 : 0));
    }

    constexpr bool operator==(const Attribute& other) const {
        return text == other.text && background == other.background && blink == other.blink;
    }
    constexpr bool operator!=(const Attribute& other) const { return !(*this == other); }
};

} // namespace screentools
