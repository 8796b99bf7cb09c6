// The colour setup dialogue that F1 opens during the intro: a full-screen list of the colours and
// two number prompts, in the console's current colours.
#include "intro.h"
#include "textconsole.h"

namespace daxo {

using namespace screentools;

namespace {

void drawColourList() {
    clearScreen();
    printLine("                              DAXO  Setup  Colours");
    printLine("");
    printLine("      0=Black        4=Red         8=Grey              12=Light Red");
    printLine("      1=Blue         5=Magenta     9=Light Blue        13=Light Magenta");
    printLine("      2=Green        6=Brown      10=Light Green       14=Yellow");
    printLine("      3=Cyan         7=White      11=Light Cyan        15=Bright White ");
    printLine("");
    printLine("      Recommended:  Foreground = 7 (white)");
    printLine("                    Background = 1 (blue)");
    printLine("");
    printLine("");
}

} // namespace

void ColourSetup() {
    drawColourList();
    // A value out of range gets only the bell, and the same question again on the next row.
    for (;;) {
        foreground =
            inputInteger(byteStringOf("    Please select Foreground (text) colour (0-15): "));
        if (foreground >= 0 && foreground <= 15) {
            break;
        }
        beep();
    }
    for (;;) {
        background = inputInteger(byteStringOf("    Please select Background colour (0-7): "));
        if (background >= 0 && background <= 7 && background != foreground) {
            break;
        }
        beep();
    }
    writeDisplayConfig(foreground, background, spareFlag);
    printLine("");
}

} // namespace daxo
