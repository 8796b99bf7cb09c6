// Display adapter detection through the video BIOS and the equipment list.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "screentools_api.h"

namespace screentools {

// 1 when video RAM accesses must wait for the horizontal retrace (colour CGA), else 0. Written
// only by IsSnowyCga.
extern SCREENTOOLS_API int16_t cgaSnowFlag;

// One of "MDPA", "CGA", "ColorEGA", "MonoEGA", "MonoVGA", "ColorVGA", "MonoMCGA", "ColorMCGA",
// "Unknown"; at most three BIOS calls, nothing cached.
SCREENTOOLS_API ByteString VideoCardName();

// 1 for a colour CGA, else 0; also stored in cgaSnowFlag. Detects the adapter afresh.
SCREENTOOLS_API int16_t IsSnowyCga();

} // namespace screentools
