// The drawing and scrolling routines over the value types: a Rect for the four sides, colours
// by name, an attribute and an outline style. Each is the routine itself, called with the
// numbers the values stand for.
#pragma once

#include "box_style.h"
#include "bytestring.h"
#include "colours.h"
#include "drawing.h"
#include "rect.h"
#include "scrolling.h"

namespace screentools {

inline void DrawBox(const Rect& box, BoxStyle style) {
    DrawBox(box.left, box.right, box.top, box.bottom, style.number());
}

// Filled with the first character of `fill` (spaces for an empty text) in the console's colours.
inline void FillRegion(const Rect& area, const ByteString& fill) {
    FillRegion(area.left, area.right, area.top, area.bottom, fill);
}
inline void FillRegion(const Rect& area, const char* fill) {
    FillRegion(area, byteStringOf(fill));
}

// OpenWindow with the body in `colours` (blinking text included), the outline and the shadow.
inline void OpenWindow(const Rect& frame, const Attribute& colours, BoxStyle outline, bool shadow) {
    OpenWindow(frame.left, frame.right, frame.top, frame.bottom, static_cast<int16_t>(shadow),
               outline.number(), colours.consoleForeground(), colourNumber(colours.background));
}

// Each cell of the rectangle in these colours, in video RAM (a background 8-15 is kept as it is).
inline void RecolourRegion(const Rect& area, Colour text, Colour background) {
    RecolourRegion(area.left, area.right, area.top, area.bottom, colourNumber(text),
                   colourNumber(background));
}

// Up by `lines` (down for a negative count), the freed lines blank on `background`.
inline void ScrollRegion(const Rect& area, int16_t lines, Colour background) {
    ScrollRegion(area.left, area.right, area.top, area.bottom, lines, colourNumber(background));
}

} // namespace screentools
