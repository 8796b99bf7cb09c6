// Long runs of one character for the drawing routines, printed as the console prints one text.
#include "console_internal.h"
#include "drawing_internal.h"
#include "textconsole.h"

void printRepeatedLine(uint8_t character, int16_t count) {
    if (count <= 255) {
        printText(byteStringRepeat(character, static_cast<uint8_t>(count < 0 ? 0 : count)), true);
        return;
    }
    // The first 255 bytes make printText take the same fresh-row decision as the whole run would
    // (both are longer than any row); the rest follows byte by byte.
    printText(byteStringRepeat(character, 255), false);
    for (int16_t i = 255; i < count; ++i) {
        consolePutByte(character);
    }
    consoleLineEnd();
}

void drawingFail(uint16_t step) {
    fatalError(kErrorIllegalFunctionCall, kLocationToolkit, step);
}
