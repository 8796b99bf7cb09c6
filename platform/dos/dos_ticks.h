// Tick arithmetic of the BIOS timer count (0040:006Ch), which runs from 0 to 1800AFh and starts
// again from 0 at midnight. Plain C++, so that the native tests can check it.
#pragma once

#include <stdint.h>

namespace screentools {

// Ticks from one midnight to the next.
const uint32_t kDosTicksPerDay = 0x1800B0;

// Ticks from `start` to `now`, both counts of the BIOS timer, across one midnight when `now` is
// below `start`.
inline uint32_t dosTicksBetween(uint32_t start, uint32_t now) {
    return now >= start ? now - start : now + kDosTicksPerDay - start;
}

} // namespace screentools
