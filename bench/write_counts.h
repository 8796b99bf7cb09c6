// The counter file shared between the benchmark harness and the preloaded write counter.
#pragma once

#include <cstdint>

struct WriteCounts {
    uint64_t calls;  // write and writev calls on the benchmark's terminal
    uint64_t bytes;  // bytes those calls wrote
    uint64_t other;  // write and writev calls on any other descriptor
    uint64_t loaded; // 1 once the counter is in the program
};
