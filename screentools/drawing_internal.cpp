// What the drawing routines share: runs of one character, printed as the console prints one
// text, and the end of the program for a drawing step that fails.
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
