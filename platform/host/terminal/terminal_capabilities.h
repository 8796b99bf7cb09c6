// What the terminal the program runs in can show, from its terminfo entry and the environment.
#pragma once

#include "screen_renderer.h"

namespace screentools {

// Monochrome for a terminal whose terminfo entry has no colours (vt100, vt220), 24-bit colour
// where COLORTERM announces it, else the 16 ANSI colours: also for a missing, unknown or
// unusable TERM, and for a dumb one, whose output is plain text.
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
