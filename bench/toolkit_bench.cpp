// The toolkit's screen routines in-process on the emulated PC (a colour VGA in mode 3, with the
// scripted front end), over the whole 80x25 screen: cells handled per second.
#include <benchmark/benchmark.h>
#include <stdint.h>

#include "drawing.h"
#include "emulated_pc.h"
#include "front_end.h"
#include "pc_screen.h"
#include "program_runner.h"
#include "save_slots.h"
#include "scripted_front_end.h"
#include "textconsole.h"

using namespace screentools;

namespace {

constexpr int16_t kLeft = 1;
constexpr int16_t kRight = kScreenColumns;
constexpr int16_t kTop = 1;
constexpr int16_t kBottom = kScreenRows;
// Routines that print keep to rows 1-23 (a line end on row 24 or 25 scrolls the screen), so
// the largest outline DrawBox can draw is 80 by 23: two rows of 80 and two columns of 21.
constexpr int16_t kLastPrintableRow = kScreenRows - 2;
constexpr int64_t kOutlineCells = 2 * kScreenColumns + 2 * (kLastPrintableRow - 2);
constexpr int16_t kSlot = 1;

// An emulated PC attached and its console started, as the program would have it.
class ScreenMachine {
  public:
    ScreenMachine() {
        runner_.run(
            "BENCH", [] {}, BodyReturn::kLeavesRunning);
    }

  private:
    EmulatedPc pc_{AdapterConfig()};
    ScriptedFrontEnd frontEnd_;
    ProgramRunner runner_{pc_, frontEnd_};
};

void countCells(benchmark::State& state, int64_t cellsPerCall) {
    state.counters["cells_per_second"] =
        benchmark::Counter(double(cellsPerCall), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_setRegionAttributes(benchmark::State& state) {
    ScreenMachine machine;
    int16_t foreground = 14;
    for (auto _ : state) {
        setRegionAttributes(kLeft, kRight, kTop, kBottom, foreground, 1);
        foreground = int16_t(foreground ^ 1); // a different attribute each time
    }
    countCells(state, kScreenCells);
}
BENCHMARK(BM_setRegionAttributes);

void BM_SaveRegion(benchmark::State& state) {
    ScreenMachine machine;
    for (auto _ : state) {
        // Saving into the same slot again replaces (and frees) what it held.
        SaveRegion(kLeft, kRight, kTop, kBottom, kSlot);
    }
    RestoreRegion(kLeft, kRight, kTop, kBottom, kSlot);
    countCells(state, kScreenCells);
}
BENCHMARK(BM_SaveRegion);

void BM_RestoreRegion(benchmark::State& state) {
    ScreenMachine machine;
    for (auto _ : state) {
        // Restoring empties the slot: fill it again outside the timed part.
        state.PauseTiming();
        SaveRegion(kLeft, kRight, kTop, kBottom, kSlot);
        state.ResumeTiming();
        RestoreRegion(kLeft, kRight, kTop, kBottom, kSlot);
    }
    countCells(state, kScreenCells);
}
BENCHMARK(BM_RestoreRegion);

void BM_SaveAndRestoreRegion(benchmark::State& state) {
    ScreenMachine machine;
    for (auto _ : state) {
        SaveRegion(kLeft, kRight, kTop, kBottom, kSlot);
        RestoreRegion(kLeft, kRight, kTop, kBottom, kSlot);
    }
    countCells(state, 2 * kScreenCells);
}
BENCHMARK(BM_SaveAndRestoreRegion);

void BM_DrawBox(benchmark::State& state) {
    ScreenMachine machine;
    int16_t style = 1;
    for (auto _ : state) {
        DrawBox(kLeft, kRight, kTop, kLastPrintableRow, style);
        style = int16_t(3 - style); // single and double lines in turn
    }
    countCells(state, kOutlineCells);
}
BENCHMARK(BM_DrawBox);

} // namespace

BENCHMARK_MAIN();
