// The console's screen: colours, print position, printing with line ends and scrolling of rows
// 1-24, straight into the text page of video RAM.
#include "console_internal.h"
#include "display_combinations.h"
#include "machine.h"
#include "pc_keys.h"
#include "pc_screen.h"
#include "pcbios.h"
#include "textconsole.h"

namespace screentools {

namespace {

// Keeps the print position and colour in variables and turns them into character cells in the text
// page. Printed bytes pass from printText or printRepeated to consolePutByte, which either acts on
// a control code or stores a cell and steps the column; consoleLineEnd then moves down or scrolls.
// The BIOS cursor plays no part in printing: it catches up with row and column only in
// consoleSyncCursor. consoleScreenStart has to run first, because it picks the text segment for
// the video mode and takes the position the BIOS left.
uint16_t textSegment = kColourTextSegment;
bool monochromeMode = false;
int16_t row = 1;
int16_t column = 1; // 81 while waiting past the end of the row
uint8_t attribute = 0x07;
uint16_t startCursorShape = kCursorColourLine;

// Adapter class for the border colour and the mode 7 rule, probed when first needed.
enum AdapterClass : uint8_t { kClassUnknown, kClassBorderSettable, kClassEga, kClassNoBorder };
AdapterClass adapterClass = kClassUnknown;

void videoInterrupt(RegisterSet& registers) {
    int16_t number = kVideoInterrupt;
    callInterrupt(number, registers, registers);
}

// Asks for the display combination first. If that goes unanswered, it makes the EGA information
// call, where a BX that comes back unchanged means no EGA answered.
AdapterClass probeAdapterClass() {
    RegisterSet r{.ax = kVideoDisplayCombination};
    videoInterrupt(r);
    if ((r.ax & 0xFF) == kDisplayCombinationAnswered) {
        switch (displayCombination(static_cast<uint8_t>(r.bx & 0xFF)).border) {
        case kBorderEga:
            return kClassEga;
        case kBorderNone:
            return kClassNoBorder;
        default:
            return kClassBorderSettable;
        }
    }
    RegisterSet e{.ax = kVideoAlternateSelect, .bx = kEgaInformation};
    videoInterrupt(e);
    return e.bx != kEgaInformation ? kClassEga : kClassBorderSettable;
}

AdapterClass currentAdapterClass() {
    if (adapterClass == kClassUnknown) {
        adapterClass = probeAdapterClass();
    }
    return adapterClass;
}

// A blank in the current colours, as cleared rows hold it.
uint16_t blankCell() {
    return static_cast<uint16_t>((attribute << 8) | ' ');
}

// Copies in ascending order, so each word is read before the copy reaches and overwrites it. The
// freed row takes the current attribute, not the one it had.
void scrollUp() {
    // Rows 2 to the scroll bottom move up one row, a word at a time.
    for (uint16_t at = 0; at < cellOffset(kScrollBottom, 1); at += kBytesPerCell) {
        pokeWord(textSegment, at, peekWord(textSegment, static_cast<uint16_t>(at + kBytesPerRow)));
    }
    fillWords(textSegment, cellOffset(kScrollBottom, 1), blankCell(), kScreenColumns);
}

// Also homes the print position. With lastRow 24, as for a form feed, the bottom row keeps its
// contents; clearScreen passes 25.
void clearRows(int16_t lastRow) {
    fillWords(textSegment, cellOffset(1, 1), blankCell(),
              static_cast<uint16_t>(lastRow * kScreenColumns));
    row = 1;
    column = 1;
}

} // namespace

void consoleScreenStart() {
    monochromeMode = peekByte(kBiosDataSegment, kBiosVideoMode) == kModeMonoText;
    textSegment = monochromeMode ? kMonoTextSegment : kColourTextSegment;
    // The BIOS reports the position zero-based, row in DH and column in DL, hence the added ones.
    // The shape in CX must be saved before consoleHideCursor below replaces it.
    RegisterSet r{.ax = kVideoReadCursor};
    videoInterrupt(r);
    startCursorShape = r.cx;
    row = static_cast<int16_t>((r.dx >> 8) + 1);
    column = static_cast<int16_t>((r.dx & 0xFF) + 1);
    if (row > kScreenRows) {
        row = kScreenRows;
    }
    if (column > kScreenColumns) {
        column = kScreenColumns;
    }
    attribute = 0x07;
    adapterClass = kClassUnknown;
    consoleHideCursor();
}

void consoleWriteCell(int16_t r, int16_t c, uint8_t character, uint8_t cellAttribute) {
    pokeWord(textSegment, cellOffset(r, c),
             static_cast<uint16_t>((cellAttribute << 8) | character));
}

// Unchecked, unlike locate, so the line editor can set column 81. The visible cursor stays put
// until consoleSyncCursor.
void consoleSetPosition(int16_t r, int16_t c) {
    row = r;
    column = c;
}

int16_t consoleRow() {
    return row;
}
int16_t consoleColumn() {
    return column;
}
uint8_t consoleAttribute() {
    return attribute;
}

void consoleSyncCursor() {
    // Column 81 has no cell, so the cursor rests on column 80: row 25, column 81 gives DX 184Fh.
    const int16_t shownColumn = column > kScreenColumns ? kScreenColumns : column;
    RegisterSet r{.ax = kVideoSetCursorPosition,
                  .dx = static_cast<uint16_t>(((row - 1) << 8) | (shownColumn - 1))};
    videoInterrupt(r);
}

void consoleShowCursor(bool insertShape) {
    const uint16_t shape = monochromeMode ? (insertShape ? kCursorMonoInsert : kCursorMonoLine)
                                          : (insertShape ? kCursorColourInsert : kCursorColourLine);
    RegisterSet r{.ax = kVideoSetCursorShape, .cx = shape};
    videoInterrupt(r);
    consoleSyncCursor();
}

void consoleHideCursor() {
    RegisterSet r{.ax = kVideoSetCursorShape, .cx = kCursorHidden};
    videoInterrupt(r);
}

void consoleRestoreCursorShape() {
    RegisterSet r{.ax = kVideoSetCursorShape, .cx = startCursorShape};
    videoInterrupt(r);
}

void clearScreen() {
    clearRows(kScreenRows);
}

void setColour(int16_t foreground, int16_t background, int16_t border) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15 || border < -1 ||
        border > 15) {
        fatalError(kErrorIllegalFunctionCall, kLocationScreen, kStepSetColour);
    }
    int16_t shownBackground = background;
    // On an EGA-class adapter in monochrome mode, the background survives only as reverse video
    // (foreground 0 or a multiple of 8, background 7 or 15). Thus 7 on 1 is stored as 7 on 0,
    // while 0 on 7 stays 70h.
    if (monochromeMode && currentAdapterClass() == kClassEga &&
        !((foreground & 7) == 0 && (background & 7) == 7)) {
        shownBackground = 0;
    }
    // Bit 7 is blink and comes from the foreground alone; a background of 8-15 loses its high bit
    // here. Foreground 20 on background 1 gives 4 + 16 + 128 = 94h.
    attribute = static_cast<uint8_t>((foreground & 15) + (shownBackground & 7) * 16 +
                                     (foreground >= 16 ? 128 : 0));
    // A border of -1 skips the adapter probe as well as the call. The high background bit dropped
    // from the attribute travels here instead: border 1 with background 9 sends 17.
    if (border >= 0 && currentAdapterClass() == kClassBorderSettable) {
        RegisterSet r{.ax = kVideoSetBorder,
                      .bx = static_cast<uint16_t>(border + (background >= 8 ? 16 : 0))};
        videoInterrupt(r);
    }
}

void locate(int16_t newRow, int16_t newColumn) {
    if (newRow < 1 || newRow > kScreenRows || newColumn < 1 || newColumn > kScreenColumns) {
        fatalError(kErrorIllegalFunctionCall, kLocationScreen, kStepLocate);
    }
    row = newRow;
    column = newColumn;
}

void consoleLineEnd() {
    column = 1;
    // A line end on row 25 also scrolls the rows above it and continues on row 24, so the bottom
    // row is left as it stands.
    if (row >= kScrollBottom) {
        scrollUp();
        row = kScrollBottom;
    } else {
        ++row;
    }
}

void consolePutByte(uint8_t character) {
    switch (character) {
    case kCharBell:
        beep();
        return;
    // Moves back without erasing; from column 81 it returns to the last cell of the row.
    case kCharBackspace:
        if (column > 1) {
            --column;
        }
        return;
    case kCharTab: {
        if (column > kScreenColumns) {
            consoleLineEnd();
        }
        // Tab only moves the position and writes no blanks. Column 1 goes to 9, and column 73 or
        // later goes to 81, where the next printed character wraps.
        const int16_t stop = static_cast<int16_t>(((column - 1) / kTabWidth + 1) * kTabWidth + 1);
        column = stop > kScreenColumns + 1 ? kScreenColumns + 1 : stop;
        return;
    }
    case kCharLineFeed:
    case kCharEnter:
        consoleLineEnd();
        return;
    case kCharHome:
        row = 1;
        column = 1;
        return;
    case kCharFormFeed:
        clearRows(kScrollBottom);
        return;
    case kCharCursorRight:
        if (column < kScreenColumns) {
            ++column;
        }
        return;
    case kCharCursorLeft:
        if (column > 1) {
            --column;
        }
        return;
    case kCharCursorUp:
        if (row > 1) {
            --row;
        }
        return;
    case kCharCursorDown:
        if (row < kScrollBottom) {
            ++row;
        }
        return;
    default:
        break;
    }
    // The wrap waits for the next character, so filling column 80 of row 24 does not scroll by
    // itself, and a line end right after it gives one new line, not two.
    if (column > kScreenColumns) {
        consoleLineEnd();
    }
    consoleWriteCell(row, column, character, attribute);
    ++column;
}

void printText(const ByteString& text, bool lineEnd) {
    // Text that does not fit in the rest of the row starts on a fresh one: at column 70, 11 bytes
    // fit and 12 move down. Control codes count towards the length. From column 1 longer text
    // simply wraps.
    if (column != 1 && text.length > kScreenColumns + 1 - column) {
        consoleLineEnd();
    }
    for (uint8_t i = 0; i < text.length; ++i) {
        consolePutByte(text.bytes[i]);
    }
    if (lineEnd) {
        consoleLineEnd();
    }
}

void printLine(const char* text) {
    printText(byteStringOf(text), true);
}

void printRepeated(uint8_t character, uint16_t count, bool lineEnd) {
    if (column != 1 && count > kScreenColumns + 1 - column) {
        consoleLineEnd();
    }
    for (uint16_t i = 0; i < count; ++i) {
        consolePutByte(character);
    }
    if (lineEnd) {
        consoleLineEnd();
    }
}

} // namespace screentools
