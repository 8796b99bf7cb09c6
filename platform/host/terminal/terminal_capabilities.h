// What the terminal the program runs in can show, from its terminfo entry and the environment.
#pragma once

#include <optional>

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

// The terminfo description of the plain terminal name `name`, read from its compiled entry as
// terminfo reads it; nothing when there is none, it is damaged, or it is one terminfo does not
// take (a generic or hard-copy terminal).
std::optional<TerminfoEntry> terminfoDescription(const char* name);
// $TERM's description, read once for all questions about the terminal (again when TERM
// changes); null when there is none.
const TerminfoEntry* environmentTerminfo();
// The features a terminfo entry describes.
TerminalFeatures terminfoFeatures(const TerminfoEntry& entry);
// Whether the entry can place the cursor in every cell of the screen (the ANSI way or its own).
bool terminfoPlacesCursor(const TerminfoEntry& entry);
// Whether the terminal cannot show the screen: TERM=dumb, or an entry that cannot place the
// cursor. Its output is plain text, as for output that is no terminal.
bool terminalCannotPlaceCursor();

// The terminal's size in rows and columns; 25 by 80 when it cannot be asked.
void terminalSize(int fd, int& rows, int& columns);

} // namespace screentools
