// The one table of display combination codes: for each code that the video BIOS gives for the
// active display, the adapter's name as the toolkit reports it and how its border colour is
// set. A new adapter type is a row here.
#pragma once

#include <stdint.h>

#include "pcbios.h"

namespace screentools {

// How the console sets the border (overscan) colour of an adapter.
enum BorderKind : uint8_t {
    kBorderSettable, // through the video BIOS's border call
    kBorderEga,      // an EGA's own rules
    kBorderNone      // the adapter shows none
};

struct DisplayCombination {
    uint8_t code;
    const char* name;
    BorderKind border;
};

inline constexpr DisplayCombination kDisplayCombinations[] = {
    {kDisplayMda, "MDPA", kBorderSettable},          {kDisplayCga, "CGA", kBorderSettable},
    {kDisplayEgaColour, "ColorEGA", kBorderEga},     {kDisplayEgaMono, "MonoEGA", kBorderEga},
    {kDisplayVgaMono, "MonoVGA", kBorderNone},       {kDisplayVgaColour, "ColorVGA", kBorderNone},
    {kDisplayMcgaDigital, "ColorMCGA", kBorderNone}, {kDisplayMcgaMono, "MonoMCGA", kBorderNone},
    {kDisplayMcgaColour, "ColorMCGA", kBorderNone},
};

// A code the table does not list counts as a CGA.
inline constexpr DisplayCombination kUnlistedDisplay = {0, "CGA", kBorderSettable};

inline const DisplayCombination& displayCombination(uint8_t code) {
    for (const DisplayCombination& known : kDisplayCombinations) {
        if (known.code == code) {
            return known;
        }
    }
    return kUnlistedDisplay;
}

} // namespace screentools
