// What the drawing routines' own files share; not for callers of the toolkit.
#pragma once

#include <stdint.h>

namespace screentools {

// Steps of the toolkit's drawing that may end the program, as fatal-error locations.
const uint16_t kStepBoxCharacter = 0x0201;
const uint16_t kStepBoxRun = 0x0202;
const uint16_t kStepFillWidth = 0x0203;
const uint16_t kStepVideoMode = 0x0204;

// Prints `count` copies of `character` and a line end, just as one printText of that text would,
// also for counts beyond the 255 bytes a ByteString holds.
void printRepeatedLine(uint8_t character, int16_t count);

// "Illegal function call" from the toolkit's drawing step `step`.
[[noreturn]] void drawingFail(uint16_t step);

} // namespace screentools
