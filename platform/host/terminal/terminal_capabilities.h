// What the terminal the program runs in can show, from its terminfo entry and the environment.
#pragma once

#include "screen_renderer.h"

namespace screentools {

// Monochrome for a terminal whose terminfo entry has no colours (vt100, vt220), 24-bit colour
// where COLORTERM announces it, else the 16 ANSI colours: also for a missing, unknown or
// unusable TERM, and for a dumb one, whose output is plain text.
ColourDepth terminalColourDepth(int outputFd);

// The terminal's size in rows and columns; 25 by 80 when it cannot be asked.
void terminalSize(int fd, int& rows, int& columns);

} // namespace screentools
