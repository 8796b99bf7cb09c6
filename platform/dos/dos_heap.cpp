// The first-fit heap of the DOS build (see dos_heap.h).
#include "dos_heap.h"

namespace screentools {

namespace {

// Hands out near memory by walking the headers from offset 0, each size giving the next block's
// offset, until a free block fits. The headers and heapBytes are the whole state, so overwriting a
// header breaks the walk. Releasing joins only forwards; a free block in front is joined later,
// when an allocation or heapLargestFree walks over it. heapInit must come first: until then
// heapBytes is 0 and every request gets null.
const uint16_t kHeader = 2;
const uint16_t kUsed = 1;

uint8_t* heapStart = 0;
uint16_t heapBytes = 0;

uint16_t& header(uint16_t offset) {
    return *reinterpret_cast<uint16_t*>(heapStart + offset);
}

uint16_t blockSize(uint16_t offset) {
    return static_cast<uint16_t>(header(offset) & ~kUsed);
}

bool blockFree(uint16_t offset) {
    return (header(offset) & kUsed) == 0;
}

// Joins the free block at offset with every free block that follows it.
void mergeFollowing(uint16_t offset) {
    for (;;) {
        const uint16_t next = static_cast<uint16_t>(offset + blockSize(offset));
        if (next >= heapBytes || !blockFree(next)) {
            return;
        }
        header(offset) = static_cast<uint16_t>(blockSize(offset) + blockSize(next));
    }
}

} // namespace

void heapInit(void* start, uint16_t bytes) {
    heapStart = static_cast<uint8_t*>(start);
    if ((reinterpret_cast<uintptr_t>(heapStart) & 1) != 0) {
        ++heapStart;
        bytes = bytes > 0 ? static_cast<uint16_t>(bytes - 1) : 0;
    }
    heapBytes = static_cast<uint16_t>(bytes & ~1u);
    if (heapBytes < 2 * kHeader) {
        heapBytes = 0;
        return;
    }
    header(0) = heapBytes;
}

void* heapAllocate(uint16_t bytes) {
    // Also keeps the 16-bit sum below from wrapping: heapBytes is at most 65534, so needed is too.
    if (heapBytes == 0 || bytes > heapBytes - kHeader) {
        return 0;
    }
    // 5 bytes round up to 6 and make 8 with the header; even sizes leave the low bit free for
    // kUsed.
    const uint16_t needed = static_cast<uint16_t>(((bytes + 1) & ~1u) + kHeader);
    for (uint16_t offset = 0; offset < heapBytes;
         offset = static_cast<uint16_t>(offset + blockSize(offset))) {
        if (!blockFree(offset)) {
            continue;
        }
        mergeFollowing(offset);
        const uint16_t size = blockSize(offset);
        if (size < needed) {
            continue;
        }
        // With needed at 8, a 12-byte block splits off 4; a 10-byte block is handed out whole, as
        // the 2 left would hold only a header.
        if (size - needed >= 2 * kHeader) {
            // Split: the rest stays free behind the new block.
            header(static_cast<uint16_t>(offset + needed)) = static_cast<uint16_t>(size - needed);
            header(offset) = static_cast<uint16_t>(needed | kUsed);
        } else {
            header(offset) = static_cast<uint16_t>(size | kUsed);
        }
        return heapStart + offset + kHeader;
    }
    return 0;
}

void heapRelease(void* block) {
    if (block == 0) {
        return;
    }
    const uint16_t offset =
        static_cast<uint16_t>(static_cast<uint8_t*>(block) - heapStart - kHeader);
    header(offset) = blockSize(offset);
    mergeFollowing(offset);
}

uint16_t heapLargestFree() {
    uint16_t largest = 0;
    for (uint16_t offset = 0; offset < heapBytes;
         offset = static_cast<uint16_t>(offset + blockSize(offset))) {
        if (blockFree(offset)) {
            // Joining first makes the answer match what heapAllocate would find, so this query
            // rewrites headers too.
            mergeFollowing(offset);
            const uint16_t size = blockSize(offset);
            if (size - kHeader > largest) {
                largest = static_cast<uint16_t>(size - kHeader);
            }
        }
    }
    return largest;
}

} // namespace screentools
