// The terminal type the environment names (TERM), as far as it may be used: a plain terminal
// name (letters, digits and "-", "_", ".", "+", starting with a letter or digit, at most 255
// characters, the longest file name), never a path or anything else that terminfo would have to
// look up by it.
#pragma once

namespace screentools {

// `name` when it is a plain terminal name, else null (also for null).
const char* plainTerminalName(const char* name);

// $TERM when it is a plain terminal name, else null.
const char* terminalNameFromEnvironment();

// TERM=dumb: a terminal without cursor addressing, whose output is treated as not a terminal.
bool terminalIsDumb();

} // namespace screentools
