// Runs of one character for the drawing routines, printed as the console prints one text.
#include "drawing_internal.h"
#include "textconsole.h"

namespace screentools {

void printRepeatedLine(uint8_t character, int16_t count) {
    printRepeated(character, static_cast<uint16_t>(count < 0 ? 0 : count), true);
}

void drawingFail(uint16_t step) {
    fatalError(kErrorIllegalFunctionCall, kLocationToolkit, step);
}

} // namespace screentools
