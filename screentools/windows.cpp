// Windows: drop shadow, filled body and outline.
#include "drawing.h"
#include "textconsole.h"

namespace screentools {

namespace {

const int16_t kShadowForeground = 8; // grey on black
const int16_t kShadowBackground = 0;

} // namespace

void OpenWindow(const int16_t& left, const int16_t& right, const int16_t& top,
                const int16_t& bottom, const int16_t& shadow, const int16_t& style,
                const int16_t& foreground, const int16_t& background) {
    if (shadow == 1) {
        // The rectangle two columns right and one row down turns grey on black; the body drawn
        // next covers the part of it under the window.
        setColour(0, 0);
        setRegionAttributes(static_cast<int16_t>(left + 2), static_cast<int16_t>(right + 2),
                            static_cast<int16_t>(top + 1), static_cast<int16_t>(bottom + 1),
                            kShadowForeground, kShadowBackground);
    }
    setColour(foreground, background);
    FillRegion(left, right, top, bottom, byteStringOf(""));
    if (style > 0) {
        setColour(foreground, background);
        DrawBox(left, right, top, bottom, style);
    }
}

} // namespace screentools
