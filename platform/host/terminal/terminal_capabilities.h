// What the terminal the program runs in can show, from its terminfo entry and the environment.
#pragma once

#include "screen_renderer.h"
#include "terminfo_entry.h"

namespace screentools {

// Monochrome for a terminal whose terminfo entry has no colours (vt100, vt220), 24-bit colour
// where COLORTERM announces it, else the 16 ANSI colours: also for a missing, unknown or
// unusable TERM, and for a dumb one, whose output is plain text.
ColourDepth terminalColourDepth();

// What the terminal's description says it can do (erasing, autowrap, cursor visibility and
// shape, line graphics), and whether it takes UTF-8 (from the locale); xterm's forms for a
// terminal without a description.
TerminalFeatures terminalFeatures();

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) has UTF-8 for its
// character set: the terminal then takes UTF-8; under LANG=C, say, it does not.
bool localeTakesUtf8();

// Makes $TERM's terminfo description the current one for the terminfo calls, loading it at the
// first call only; false when there is none.
bool selectEnvironmentTerminfo(int fd);
// The features a terminfo entry describes.
TerminalFeatures terminfoFeatures(const TerminfoEntry& entry);

// The terminal's size in rows and columns; 25 by 80 when it cannot be asked.
void terminalSize(int fd, int& rows, int& columns);

} // namespace screentools
