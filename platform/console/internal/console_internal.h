// What the console's own source files share; not for callers of the console.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "pc_screen.h"

namespace screentools {

// Where fatal errors are reported from: the first word names the group of operations, the
// second the failing step.
const uint16_t kLocationScreen = 0x0001;
const uint16_t kLocationInput = 0x0002;
const uint16_t kLocationFile = 0x0003;
const uint16_t kStepSetColour = 0x0001;
const uint16_t kStepLocate = 0x0002;
const uint16_t kStepEditField = 0x0001;
const uint16_t kStepOpen = 0x0001;
const uint16_t kStepWrite = 0x0002;
const uint16_t kStepClose = 0x0003;

// Screen. Printing scrolls rows 1-24; the bottom row never scrolls.
const int16_t kScrollBottom = kScreenRows - 1;
// Tab stops every this many columns, on screen and in the line editor.
const uint8_t kTabWidth = 8;
void consoleScreenStart();
void consoleKeyboardStart();
void consolePutByte(uint8_t character); // one byte of printText, control codes included
void consoleLineEnd();
void consoleWriteCell(int16_t row, int16_t column, uint8_t character, uint8_t attribute);
void consoleSetPosition(int16_t row, int16_t column);
// The BIOS cursor follows the print position (column 81 shows as 80).
void consoleSyncCursor();
void consoleShowCursor(bool insertShape);
void consoleHideCursor();
void consoleRestoreCursorShape();

// Keyboard: waits (without busy-waiting) for the next key word from the BIOS buffer, noticing
// trapped F1 presses meanwhile.
uint16_t consoleWaitForKey();
// Waits until some key goes down (any key, shift keys and a trapped F1 included).
void consoleWaitForKeyDown();

// Ctrl+C or Ctrl+Break at a prompt: "*Break*", then the closing steps of the fatal-error path.
[[noreturn]] void consoleBreak();

// Output file: closes any open file without changing it.
void consoleAbandonFiles();

// Standard output of the program.
void consoleStandardOutput(const char* text);

} // namespace screentools
