// Runs a console program in the terminal the process was started in: the emulated PC takes its
// adapter from what the terminal can show (colours: a colour VGA; none: a monochrome adapter in
// mode 7) unless the program chose one, video RAM is rendered to the terminal, terminal input
// becomes PC key events, and the terminal is given back as it was whatever way the program ends.
#pragma once

#include <functional>

namespace screentools {

// Starts the console with `moduleName`, runs `body` (a function, a lambda or any other callable;
// it ends the program through the console, or returns for the normal end) and returns the
// program's exit status for main to return.
int runInTerminal(const char* moduleName, const std::function<void()>& body);

// Chooses the emulated adapter by its preset name (mda, cga, ega, ..., none) for the next
// runInTerminal, instead of taking it from the terminal's colours. False for an unknown name,
// which changes nothing.
bool setTerminalAdapter(const char* presetName);

// For a full-screen program, called just before it ends through the console: once the
// terminal is given back it is cleared, and the shell's prompt comes at its top left. An end
// that does not call it (a fatal-error report, say) leaves its last screen standing.
void clearTerminalAtProgramEnd();

} // namespace screentools
