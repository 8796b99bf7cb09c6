// fillWords writes what as many pokeWord calls would: the same words, each write seen by a
// watcher and counted as a video access, offsets wrapping within the segment.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::vector<std::pair<uint16_t, uint16_t>> filled, poked;
        std::vector<uint16_t> filledWords, pokedWords;
        uint64_t filledAccesses = 0, pokedAccesses = 0;
        for (const bool fill : {true, false}) {
            EmulatedConsole console;
            auto& writes = fill ? filled : poked;
            hostWatchProgramWrites([&writes](uint16_t segment, uint16_t offset) {
                writes.push_back({segment, offset});
            });
            const uint64_t before = console.pc.videoAccessesOutsideRetrace();
            if (fill) {
                fillWords(c.segment, c.offset, 0x1E41, c.count);
            } else {
                for (uint16_t i = 0; i < c.count; ++i) {
                    pokeWord(c.segment, static_cast<uint16_t>(c.offset + i * 2), 0x1E41);
                }
            }
            hostWatchProgramWrites(nullptr);
            (fill ? filledAccesses : pokedAccesses) =
                console.pc.videoAccessesOutsideRetrace() - before;
            auto& words = fill ? filledWords : pokedWords;
            for (uint32_t offset = 0; offset < 0x10000; offset += 2) {
                words.push_back(console.pc.peekWord(c.segment, static_cast<uint16_t>(offset)));
            }
        }
        EXPECT_EQ(filled, poked);
        EXPECT_EQ(filled.size(), c.count);
        EXPECT_EQ(filledAccesses, pokedAccesses);
        EXPECT_TRUE(filledWords == pokedWords) << "the segment differs";
    }
}

} // namespace
