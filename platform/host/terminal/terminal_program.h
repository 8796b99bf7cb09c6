// Runs a console program in the terminal the process was started in: the emulated PC takes its
// adapter from what the terminal can show (colours: a colour VGA; none: a monochrome adapter in
// mode 7), video RAM is rendered to the terminal, terminal input becomes PC key events, and the
// terminal is given back as it was whatever way the program ends.
#pragma once

#include <functional>

namespace screentools {

// Starts the console with `moduleName`, runs `body` (a function, a lambda or any other callable;
// it ends the program through the console, or returns for the normal end) and returns the
// program's exit status for main to return.
int runInTerminal(const char* moduleName, const std::function<void()>& body);

} // namespace screentools
