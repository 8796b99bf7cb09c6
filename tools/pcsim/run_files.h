// The files pcsim writes of a run besides its report: the video RAM dump and the pictures of the
// screen, in the font read before the run.
#pragma once

#include <optional>

#include "options.h"
#include "pc_font.h"
#include "simulation.h"

namespace pcsim {

// Whether the command line asks for pictures.
bool picturesWanted(const PcsimOptions& options);
// The font for the pictures (PCSIM_FONT names another console font file than the default);
// nothing, with the reason on standard error, when it cannot be read.
std::optional<screentools::picture::PcFont> pictureFont();

// Writes the dump and the pictures asked for; false, with a message on standard error, when one
// of them cannot be written.
bool writeVramDump(const PcsimOptions& options, const Simulation& run);
bool writePictures(const PcsimOptions& options, const Simulation& run,
                   const screentools::picture::PcFont& font);

} // namespace pcsim
