// Draws a shadowed double-line window over a shaded backdrop in the real terminal, for the
// end-to-end test of the drawing routines, and waits for a key (at most 30 seconds).
#include "drawing.h"
#include "terminal_program.h"
#include "textconsole.h"

using namespace screentools;

namespace {

void drawWindow() {
    clearScreen();
    setColour(3, 1);
    FillRegion(1, 80, 1, 23, byteStringOf("\xB0"));
    OpenWindow(10, 30, 5, 12, 1, 2, 15, 4);
    locate(8, 13);
    printText(byteStringOf("Shadowed window"), false);
    RecolourRegion(13, 20, 8, 8, 14, 4);
    setColour(7, 0);
    locate(24, 1);
    printText(byteStringOf("Press a key"), false);
    sleepSeconds(30);
    programEnd();
}

} // namespace

int main() {
    return runInTerminal("DRAWWIN", drawWindow);
}
