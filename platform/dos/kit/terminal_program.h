// runInTerminal for a program built with the DOS kit: the same call as in the terminal, so that
// one source builds for both. On DOS the program has the real PC's screen and keyboard: the
// console starts on them, the body runs, and its return is the normal end (programEnd).
#pragma once

#include "textconsole.h"

namespace screentools {

// Starts the console with `moduleName`, runs `body` (anything callable without arguments; it
// ends the program through the console, or returns for the normal end). Never returns: the
// return type is the terminal's, for `return runInTerminal(...)` in main.
// Set while the program runs (a plain zero-initialised flag: no constructor runs on DOS).
inline bool dosProgramRunning = false;

// A second runInTerminal inside the body is "Illegal function call" at kLocationRun, as in the
// terminal.
template <typename Body> [[noreturn]] int runInTerminal(const char* moduleName, Body&& body) {
    if (dosProgramRunning) {
        fatalError(kErrorIllegalFunctionCall, kLocationRun, kStepNestedRun);
    }
    dosProgramRunning = true;
    consoleStart(moduleName);
    body();
    programEnd();
}

// The terminal is the screen itself on DOS: nothing to clear once it is given back.
inline void clearTerminalAtProgramEnd() {}

// The adapter is the PC's own on DOS and cannot be chosen: a call is refused when it is built.
template <typename Never = void> bool setTerminalAdapter(const char*) {
    static_assert(sizeof(Never) == 0,
                  "setTerminalAdapter chooses the emulated adapter of the terminal build; a DOS "
                  "program runs on the PC's own adapter");
    return false;
}

} // namespace screentools
