// What the terminal the program runs in can show, from its terminfo entry and the environment.
#pragma once

#include "screen_renderer.h"

namespace screentools {

// Monochrome for a terminal without colours (or an unknown or dumb TERM), 24-bit colour where
// COLORTERM announces it on a colour terminal, else the 16 ANSI colours.
ColourDepth terminalColourDepth(int outputFd);

// What the terminal's description says it can do (erasing, autowrap, cursor visibility and
// shape); xterm's forms for a terminal without a description.
TerminalFeatures terminalFeatures(int outputFd);

// Makes $TERM's terminfo description the current one for the terminfo calls, loading it at the
// first call only; false when there is none.
bool selectEnvironmentTerminfo(int fd);
// The features of the current terminfo description.
TerminalFeatures currentTerminfoFeatures();

// The terminal's size in rows and columns; 25 by 80 when it cannot be asked.
void terminalSize(int fd, int& rows, int& columns);

} // namespace screentools
