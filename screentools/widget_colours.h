// The colours of the toolkit's widgets (the selection list, the input line, the message box):
// one scheme that reads the same on a colour and a monochrome display.
#pragma once

#include "colours.h"

namespace screentools {

struct WidgetColours {
    Attribute body;      // the window and its text
    Attribute title;     // a title in the top edge
    Attribute selection; // the list's selected item and the input line's field

    // For the display in use: black on white with bright white on blue for the selection on a
    // colour display; on a monochrome one (video mode 7) normal video with the selection in
    // reverse and the title bright, the attributes a monochrome display shows as such.
    static WidgetColours standard();
};

} // namespace screentools
