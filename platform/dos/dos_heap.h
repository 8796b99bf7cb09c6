// A small first-fit heap over one block of near memory. Blocks lie end to end, each behind a
// 16-bit header (its size including the header; the low bit set while it is in use); free
// neighbours are merged. Plain C++ over a given region, so that the native tests can check it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace screentools {

// Takes over `bytes` bytes at `start` (both made even); all free.
void heapInit(void* start, uint16_t bytes);
// A block of at least `bytes` bytes (2-aligned), or null when no free block is large enough.
void* heapAllocate(uint16_t bytes);
// Frees a block of heapAllocate; null is ignored.
void heapRelease(void* block);
// The largest request that would succeed now.
uint16_t heapLargestFree();

} // namespace screentools
