// fillWords writes what as many pokeWord calls would: the same words, each write seen by a
// watcher and counted as a video access, offsets wrapping within the segment, with a watcher
// or without.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "front_end.h"
#include "pcbios.h"
#include "support/console_fixture.h"

using namespace screentools;

namespace {

TEST(FillWords, WritesAsThatManyWordPokesWould) {
    const struct {
        uint16_t segment, offset, count;
    } cases[] = {
        {kColourTextSegment, 0, 2000},  // a whole screen
        {kColourTextSegment, 3840, 80}, // the bottom row
        {kMonoTextSegment, 0xFFFC, 4},  // wrapping past the end of the segment
        {kColourTextSegment, 160, 0},   // nothing
        {0xAFFF, 0x000C, 8},            // running into video memory (from 0xAFFFC)
        {0xAFFF, 0x000D, 4},            // ... from an odd address (0xAFFFD)
        {0xBFFF, 0x000B, 4},            // running out of it, from an odd address (0xBFFFB)
        {0xFFFF, 0x0008, 8},            // past the end of the megabyte
    };
    // The words as pokes write them, and fillWords with a watcher (which sees each word) and
    // without one (which writes the run at once): the same memory and access counts.
    enum Way { kPokes, kWatchedFill, kFill };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.segment << ":" << c.offset);
        std::vector<std::pair<uint16_t, uint16_t>> seen[2];
        std::vector<uint16_t> memory[3];
        uint64_t accesses[3] = {};
        for (const Way way : {kPokes, kWatchedFill, kFill}) {
            EmulatedConsole console;
            if (way != kFill) {
                hostWatchProgramWrites([&seen, way](uint16_t segment, uint16_t offset) {
                    seen[way].push_back({segment, offset});
                });
            }
            const uint64_t before = console.pc.videoAccessesOutsideRetrace();
            if (way == kPokes) {
                for (uint16_t i = 0; i < c.count; ++i) {
                    pokeWord(c.segment, static_cast<uint16_t>(c.offset + i * 2), 0x1E41);
                }
            } else {
                fillWords(c.segment, c.offset, 0x1E41, c.count);
            }
            hostWatchProgramWrites(nullptr);
            accesses[way] = console.pc.videoAccessesOutsideRetrace() - before;
            for (uint32_t address = 0; address < 0x100000; address += 2) {
                memory[way].push_back(console.pc.peekWord(static_cast<uint16_t>(address >> 4),
                                                          static_cast<uint16_t>(address & 15)));
            }
        }
        EXPECT_EQ(seen[kWatchedFill], seen[kPokes]);
        EXPECT_EQ(seen[kPokes].size(), c.count);
        EXPECT_EQ(accesses[kWatchedFill], accesses[kPokes]);
        EXPECT_EQ(accesses[kFill], accesses[kPokes]);
        EXPECT_TRUE(memory[kWatchedFill] == memory[kPokes]) << "the memory differs";
        EXPECT_TRUE(memory[kFill] == memory[kPokes]) << "the memory differs";
    }
}

} // namespace
