// The program's heap, the one machine primitive that the toolkit takes directly: the console
// keeps no memory of its own, so the save slots' buffers come from the machine as PcBios's
// video RAM does (pcbios.h).
#pragma once

#include <stdint.h>

namespace screentools {

// A block of `bytes`, or null when the heap has no room for it.
void* machineAllocate(uint16_t bytes);
void machineRelease(void* block);

} // namespace screentools
