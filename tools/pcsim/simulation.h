// One run of the intro on the emulated PC with the command line's adapter, key script and
// screens to keep: what the report and the pictures are made from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "emulated_pc.h"
#include "options.h"
#include "program_runner.h"
#include "screen_picture.h"
#include "scripted_front_end.h"

namespace pcsim {

class Simulation {
  public:
    Simulation(const PcsimOptions& options, std::vector<screentools::TimedKeyEvent> keys);

    // Runs the intro to its end, or until it waits for a key the script lacks.
    screentools::ProgramOutcome run();

    const screentools::ScriptedFrontEnd& frontEnd() const { return frontEnd_; }
    // The screen the run left, with its cursor.
    screentools::picture::TextScreen finalScreen() const;
    // The index of the screen kept at `tick`, or -1 for a tick the run never reached.
    long snapshotAt(uint32_t tick) const;
    // The screen kept at that index, with its cursor.
    screentools::picture::TextScreen snapshotScreen(long index) const;

  private:
    screentools::EmulatedPc pc_;
    screentools::ScriptedFrontEnd frontEnd_;
};

} // namespace pcsim
