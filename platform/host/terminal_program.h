// Runs a console program in the terminal the process was started in: the emulated PC takes its
// adapter from what the terminal can show (colours: a colour VGA; none: a monochrome adapter in
// mode 7) unless the program chose one, video RAM is rendered to the terminal, terminal input
// becomes PC key events, and the terminal is given back as it was whatever way the program ends.
#pragma once

#include <functional>
#include <type_traits>

#include "screentools_api.h"

namespace screentools {

// runInTerminal with the body as a function and the object it calls, which runInTerminal passes
// through; the template below is the form to use.
SCREENTOOLS_API int runInTerminalCalling(const char* moduleName, void (*call)(void* body),
                                         void* body);

// Starts the console with `moduleName`, runs `body` (a function, a lambda with or without
// captures, a move-only callable or any other object that can be called without arguments; it
// ends the program through the console, or returns for the normal end) and returns the program's
// exit status for main to return. The body is called where it stands, never copied.
template <typename Body> int runInTerminal(const char* moduleName, Body&& body) {
    static_assert(std::is_invocable_v<Body&>,
                  "runInTerminal needs a body callable without arguments");
    auto run = [&body] { std::invoke(body); };
    return runInTerminalCalling(
        moduleName, [](void* context) { (*static_cast<decltype(run)*>(context))(); }, &run);
}

// Chooses the emulated adapter by its preset name (mda, cga, ega, ..., none) for the next
// runInTerminal, instead of taking it from the terminal's colours. False for an unknown name,
// which changes nothing.
SCREENTOOLS_API bool setTerminalAdapter(const char* presetName);

// For an interactive program, whose screen is what it is for: the next runInTerminal refuses a
// terminal that cannot show the screen (TERM=dumb, which cannot place the cursor), with a message
// on standard error and status 1, where it would otherwise take keys for a screen no one sees.
// Output that is no terminal (a file, a pipe) still gets the final screen as plain text.
SCREENTOOLS_API void refuseTerminalWithoutScreen();

// For a full-screen program, called just before it ends through the console: once the
// terminal is given back it is cleared, and the shell's prompt comes at its top left. An end
// that does not call it (a fatal-error report, say) leaves its last screen standing.
SCREENTOOLS_API void clearTerminalAtProgramEnd();

} // namespace screentools
