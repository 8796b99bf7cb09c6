// What pcsim prints of a run: the standard output it captured, the screens asked for, the final
// screen, its attributes and the trace, each under a heading where there is more than one.
#pragma once

#include <string>

#include "options.h"
#include "program_runner.h"
#include "simulation.h"

namespace pcsim {

std::string runReport(const PcsimOptions& options, const Simulation& run,
                      const screentools::ProgramOutcome& outcome);

} // namespace pcsim
