// Runs a console program in the terminal the process was started in: the emulated PC takes its
// adapter from what the terminal can show (colours: a colour VGA; none: a monochrome adapter in
// mode 7), video RAM is rendered to the terminal, terminal input becomes PC key events, and the
// terminal is given back as it was whatever way the program ends.
#pragma once

namespace screentools {

// Starts the console with `moduleName`, runs `body` (which ends the program through the console)
// and returns the program's exit status for main to return.
int runInTerminal(const char* moduleName, void (*body)());

} // namespace screentools
