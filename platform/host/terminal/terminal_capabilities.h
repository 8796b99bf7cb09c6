// What the terminal the program runs in can show, from its terminfo entry and the environment.
#pragma once

#include "screen_renderer.h"

namespace screentools {

// Monochrome for a terminal without colours (or an unknown or dumb TERM), 24-bit colour where
// COLORTERM announces it on a colour terminal, else the 16 ANSI colours.
ColourDepth terminalColourDepth(int outputFd);

// The terminal's size in rows and columns; 25 by 80 when it cannot be asked.
void terminalSize(int fd, int& rows, int& columns);

} // namespace screentools
