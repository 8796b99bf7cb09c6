// Display adapter detection through the video BIOS and the equipment list.
#pragma once

#include <stdint.h>

#include "bytestring.h"

namespace screentools {

// 1 when video RAM accesses must wait for the horizontal retrace (colour CGA), else 0. Written
// only by IsSnowyCga.
extern int16_t cgaSnowFlag;

// One of "MDPA", "CGA", "ColorEGA", "MonoEGA", "MonoVGA", "ColorVGA", "MonoMCGA", "ColorMCGA",
// "Unknown"; at most three BIOS calls, nothing cached.
ByteString VideoCardName();

// 1 for a colour CGA, else 0; also stored in cgaSnowFlag. Detects the adapter afresh.
int16_t IsSnowyCga();

} // namespace screentools
