// The DOS build's first-fit heap, over a region of host memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dos_heap.h"

namespace screentools {
namespace {

// Gives each test a new heap over 1000 bytes. The heap calls take no heap argument, so they work
// on the region that the last heapInit named; without the call in SetUp a test would use the
// memory of a fixture already destroyed.
class DosHeap : public ::testing::Test {
  protected:
    void SetUp() override { heapInit(region, sizeof region); }
    alignas(2) uint8_t region[1000];

    bool inRegion(void* p, uint16_t bytes) const {
        const uint8_t* b = static_cast<uint8_t*>(p);
        return b >= region && b + bytes <= region + sizeof region;
    }
};

TEST_F(DosHeap, BlocksAreSeparateAndWithinTheRegion) {
    void* a = heapAllocate(100);
    void* b = heapAllocate(101);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(inRegion(a, 100));
    EXPECT_TRUE(inRegion(b, 101));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 2, 0u);
    std::memset(a, 0xAA, 100);
    std::memset(b, 0xBB, 101);
    EXPECT_EQ(static_cast<uint8_t*>(a)[99], 0xAA);
    EXPECT_GE(static_cast<uint8_t*>(b), static_cast<uint8_t*>(a) + 100);
}

TEST_F(DosHeap, ARequestThatDoesNotFitIsRefused) {
    // A block costs 2 bytes beyond its contents: 1000 - 2 = 998.
    EXPECT_EQ(heapLargestFree(), 998);
    EXPECT_EQ(heapAllocate(999), nullptr);
    // Adding those 2 bytes to 0xFFFF in 16 bits would wrap to 1, and the request would then seem
    // to fit.
    EXPECT_EQ(heapAllocate(0xFFFF), nullptr);
    void* all = heapAllocate(998);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heapAllocate(1), nullptr);
    heapRelease(all);
    EXPECT_EQ(heapLargestFree(), 998);
}

TEST_F(DosHeap, FreedNeighboursMergeIntoOneBlock) {
    void* a = heapAllocate(300);
    void* b = heapAllocate(300);
    void* c = heapAllocate(300);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(heapAllocate(400), nullptr);
    heapRelease(b);
    EXPECT_EQ(heapAllocate(400), nullptr); // 302 bytes free between a and c, 92 after c
    heapRelease(a);
    // Two blocks of 302 bytes merge into 604, which leaves 602 for one request, so 600 now fits.
    void* big = heapAllocate(600); // a and b merged
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big, a);
    heapRelease(big);
    heapRelease(c);
    EXPECT_EQ(heapLargestFree(), 998);
}

TEST_F(DosHeap, FirstFitTakesTheLowestBlockThatFits) {
    void* a = heapAllocate(100);
    void* b = heapAllocate(100);
    void* c = heapAllocate(100);
    ASSERT_NE(c, nullptr);
    heapRelease(a);
    heapRelease(c);
    // Both the hole left by a and the space from c onwards could hold 50 bytes; the lower one has
    // to be taken.
    EXPECT_EQ(heapAllocate(50), a);
    heapRelease(nullptr); // ignored
    EXPECT_NE(heapAllocate(10), nullptr);
    (void)b;
}

TEST(DosHeapSmall, ARegionTooSmallHoldsNothing) {
    alignas(2) uint8_t tiny[3];
    heapInit(tiny, sizeof tiny);
    // With no usable block even a request for 0 bytes gets null, not a pointer into the region.
    EXPECT_EQ(heapAllocate(0), nullptr);
    EXPECT_EQ(heapLargestFree(), 0);
}

} // namespace
} // namespace screentools
