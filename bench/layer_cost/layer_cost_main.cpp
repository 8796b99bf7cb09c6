// The picker's screens with the C++ face and with the routines alone, natively on the test
// harness's emulated PC:
//   bench_layer_cost check              the two give the same screen, cell by cell (status 1 if
//   not) bench_layer_cost time ROUNDS COUNT  per round, each built COUNT times, the nanoseconds per
//                                       build of each ("layer=N routines=N"), alternating
//   bench_layer_cost run layer|routines COUNT   builds one of them COUNT times (for callgrind)
#include <screentools/screentools.h>
#include <screentools/test_pc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screens.h"

using namespace screentools;

namespace {

using Screens = void (*)();

// Every cell, character and attribute, and the cursor.
std::string screenOf(const TestPc& pc) {
    std::string cells;
    for (int16_t row = 1; row <= kScreenRows; ++row) {
        for (int16_t column = 1; column <= kScreenColumns; ++column) {
            cells += static_cast<char>(pc.characterAt({row, column}));
            cells += static_cast<char>(pc.attributeAt({row, column}));
        }
    }
    return cells + std::to_string(pc.cursor().row) + "," + std::to_string(pc.cursor().column);
}

// Builds the screens `count` times in one run of a program; its time per build.
double nanosecondsPerBuild(Screens screens, long count) {
    TestPc pc;
    double nanoseconds = 0;
    const TestRun run = pc.run([&] {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < count; ++i) {
            screens();
        }
        nanoseconds =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
    });
    if (run.status != 0) {
        std::fprintf(stderr, "the screens ended with status %d: %s\n", run.status,
                     run.output.c_str());
        std::exit(2);
    }
    return nanoseconds / static_cast<double>(count);
}

// The two variants' screens after the first build and after a second one on top of it.
bool sameScreens() {
    for (int builds = 1; builds <= 2; ++builds) {
        TestPc layer, routines;
        layer.run([builds] {
            for (int i = 0; i < builds; ++i) {
                layer_cost::screensWithLayer();
            }
        });
        routines.run([builds] {
            for (int i = 0; i < builds; ++i) {
                layer_cost::screensWithRoutines();
            }
        });
        if (screenOf(layer) != screenOf(routines)) {
            std::fprintf(stderr, "after %d builds the screens differ:\n%s\n---\n%s\n", builds,
                         layer.screenText().c_str(), routines.screenText().c_str());
            return false;
        }
    }
    return true;
}

int usage() {
    std::fputs("usage: bench_layer_cost check | time ROUNDS COUNT | run layer|routines COUNT\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "check") == 0) {
        return sameScreens() ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "time") == 0) {
        const long rounds = std::atol(argv[2]), count = std::atol(argv[3]);
        for (long round = 0; round < rounds; ++round) {
            // Alternating which goes first, so that neither always runs on a warmer machine.
            double layer = 0, routines = 0;
            if (round % 2 == 0) {
                layer = nanosecondsPerBuild(layer_cost::screensWithLayer, count);
                routines = nanosecondsPerBuild(layer_cost::screensWithRoutines, count);
            } else {
                routines = nanosecondsPerBuild(layer_cost::screensWithRoutines, count);
                layer = nanosecondsPerBuild(layer_cost::screensWithLayer, count);
            }
            std::printf("layer=%.0f routines=%.0f\n", layer, routines);
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "run") == 0) {
        const bool layer = std::strcmp(argv[2], "layer") == 0;
        if (!layer && std::strcmp(argv[2], "routines") != 0) {
            return usage();
        }
        nanosecondsPerBuild(layer ? layer_cost::screensWithLayer : layer_cost::screensWithRoutines,
                            std::atol(argv[3]));
        return 0;
    }
    return usage();
}
