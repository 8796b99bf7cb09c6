// The widgets' colour scheme, chosen by the video mode the BIOS reports.
#include "widget_colours.h"

#include "pcbios.h"

namespace screentools {

namespace {

const uint8_t kMonochromeMode = 7;

} // namespace

WidgetColours WidgetColours::standard() {
    if (peekByte(kBiosDataSegment, kBiosVideoMode) == kMonochromeMode) {
        return WidgetColours{Attribute{Colour::kWhite, Colour::kBlack},
                             Attribute{Colour::kBrightWhite, Colour::kBlack},
                             Attribute{Colour::kBlack, Colour::kWhite}};
    }
    return WidgetColours{Attribute{Colour::kBlack, Colour::kWhite},
                         Attribute{Colour::kBlue, Colour::kWhite},
                         Attribute{Colour::kBrightWhite, Colour::kBlue}};
}

} // namespace screentools
