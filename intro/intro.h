// The start-up intro of DAXO: adapter report, display colour setup, loading banner.
#pragma once

#include <stdint.h>

#include "bytestring.h"

namespace daxo {

// Program-wide values of the intro: the adapter name and the display configuration that the
// colour setup dialogue fills in and the configuration file stores. At program start the
// integers are 0 and the name is empty.
extern screentools::ByteString cardName;
extern int16_t foreground;
extern int16_t background;
extern int16_t spareFlag;

// Runs the whole intro and ends the program; never returns.
[[noreturn]] void daxoIntro();

// The F1 routine: lists the colours, asks for a text and a background colour and stores them in
// the display configuration file.
void ColourSetup();

// The display configuration file's name, in the current directory.
inline constexpr char kDisplayConfigFile[] = "CFGDAXO.DAT";

// Replaces CFGDAXO.DAT in the current directory with the one line "fg,bg,spare" CR LF. A failure
// ends the program through the console's fatal-error path.
void writeDisplayConfig(int16_t foregroundValue, int16_t backgroundValue, int16_t spareValue);

} // namespace daxo
