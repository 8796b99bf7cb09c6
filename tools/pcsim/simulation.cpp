/*
 * Holds the emulated PC and the scripted front end for one run. The constructor sets up the front
 * end, run() lets the program work on both, and the other methods then build screens from what the
 * two retain.
 */
#include "simulation.h"

#include <utility>

#include "ending_signals.h"
#include "intro.h"

namespace pcsim {

using namespace screentools;

Simulation::Simulation(const PcsimOptions& options, std::vector<TimedKeyEvent> keys)
    : pc_(options.adapter), frontEnd_(std::move(keys)) {
    // Text screens and pictures share one list of ticks, which has to be set before the run.
    std::vector<uint32_t> snapshotTicks = options.screenAt;
    for (const auto& [tick, file] : options.pngAt) {
        snapshotTicks.push_back(tick);
    }
    frontEnd_.setRealtime(options.realtime);
    frontEnd_.setRedirected(options.redirected);
    frontEnd_.setSnapshotTicks(snapshotTicks);
}

ProgramOutcome Simulation::run() {
    // A signal that ends the run removes the output file's temporary file first.
    endingSignalsInstall();
    ProgramRunner runner(pc_, frontEnd_);
    return runner.run("DAXOINTR", daxo::daxoIntro);
}

picture::TextScreen Simulation::finalScreen() const {
    picture::TextScreen screen;
    screen.page = pc_.textPage();
    screen.monochrome = pc_.monochrome();
    screen.cursorRow = pc_.cursorRow();
    screen.cursorColumn = pc_.cursorColumn();
    screen.cursorShape = pc_.cursorShape();
    return screen;
}

long Simulation::snapshotAt(uint32_t tick) const {
    // The first match wins if a tick was kept more than once.
    const auto& kept = frontEnd_.snapshots();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].first == tick) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

picture::TextScreen Simulation::snapshotScreen(long index) const {
    // The final screen supplies the monochrome flag, and the page and cursor are then replaced by
    // the kept ones.
    picture::TextScreen screen = finalScreen();
    // Pass only an index that snapshotAt found: -1 would become a huge unsigned value, and nothing
    // checks it here.
    const size_t i = static_cast<size_t>(index);
    const CursorSnapshot& cursor = frontEnd_.snapshotCursors()[i];
    screen.page = frontEnd_.snapshots()[i].second;
    screen.cursorRow = cursor.row;
    screen.cursorColumn = cursor.column;
    screen.cursorShape = cursor.shape;
    return screen;
}

} // namespace pcsim
