// Runs a console program in a web page: the emulated PC (a colour VGA unless the program chose
// another adapter) drawn on the page's canvas, the page's keyboard events as PC keys, the
// browser's clock as the PC timer, the output file in the page's storage. The page (page.js)
// starts it as the program's main.
#pragma once

namespace screentools {

// Starts the console with `moduleName`, runs `body` (it ends the program through the console,
// or returns for the normal end) and never returns: at the end the page shows the status and
// keeps the screen. The PC has the adapter that the page's address names (?adapter=NAME, one
// of the names pcsim takes), else `adapter`; an unknown name is refused on the page.
[[noreturn]] void runInBrowser(const char* moduleName, void (*body)(), const char* adapter = "vga");

} // namespace screentools
