// runInTerminal for a program built into a web page with the web kit: the same call as in the
// terminal, so that one source builds for both. In the page the program has the emulated PC
// drawn on the page's canvas and the page's keys (runInBrowser).
#pragma once

#include <functional>
#include <type_traits>

namespace screentools {

// runInTerminal with the body as a function and the object it calls; never returns.
[[noreturn]] void runInBrowserCalling(const char* moduleName, void (*call)(void* body), void* body);

// Starts the console with `moduleName`, runs `body` (anything callable without arguments; it
// ends the program through the console, or returns for the normal end). Never returns: the
// page shows the end and keeps the screen; the return type is the terminal's, for
// `return runInTerminal(...)` in main.
template <typename Body> int runInTerminal(const char* moduleName, Body&& body) {
    static_assert(std::is_invocable_v<Body&>,
                  "runInTerminal needs a body callable without arguments");
    auto run = [&body] { std::invoke(body); };
    runInBrowserCalling(
        moduleName, [](void* context) { (*static_cast<decltype(run)*>(context))(); }, &run);
}

// Chooses the emulated adapter by its preset name (mda, cga, ega, ..., none) for the next
// runInTerminal, in place of the colour VGA; the page's own choice (its address's
// ?adapter=NAME) still comes first. False for an unknown name, which changes nothing.
bool setTerminalAdapter(const char* presetName);

// For a full-screen program, called just before it ends through the console: the page's
// screen is cleared at the end.
void clearTerminalAtProgramEnd();

} // namespace screentools
