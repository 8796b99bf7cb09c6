// The picker's screens with the routines alone: positional numbers, save slots by number, and
// the digits and the padding spelt out by hand.
#include <screentools/screentools.h>

#include "screens.h"

namespace layer_cost {

using namespace screentools;

namespace {

const int16_t kItems = 16;
const int16_t kChosen = 5;
// Each save has its own slot because their lifetimes nest: the list's slot stays occupied while
// the popup, the help and the bar are saved and restored over it.
const int16_t kPopupSlot = 1, kHelpSlot = 2, kListSlot = 3, kBarSlot = 4;

// Text at row, column in the given colours, cut or padded with blanks to width.
void printAt(int16_t row, int16_t column, const ByteString& text, int16_t width, int16_t foreground,
             int16_t background) {
    ByteString line = {};
    for (uint8_t i = 0; i < text.length && line.length < width; ++i) {
        byteStringAppendByte(line, text.bytes[i]);
    }
    while (line.length < width) {
        byteStringAppendByte(line, ' ');
    }
    setColour(foreground, background);
    locate(row, column);
    printText(line, false);
}

// A number in decimal, at least `width` characters, padded on the left with `pad`.
void appendNumber(ByteString& target, int16_t value, uint8_t width, char pad) {
    // Six places are enough, since a 16-bit magnitude has at most five digits; they are stored
    // last digit first.
    uint8_t digits[6];
    uint8_t count = 0;
    const bool negative = value < 0;
    // The negation happens in int after promotion, so -32768 gives 32768, which fits the unsigned
    // type.
    uint16_t magnitude = static_cast<uint16_t>(negative ? -value : value);
    // Testing after the division lets zero still produce one digit.
    do {
        digits[count++] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude = static_cast<uint16_t>(magnitude / 10);
    } while (magnitude != 0);
    // The sign counts towards the width and the padding goes before it: -33 at width 4 has two
    // digits and a sign, so one blank is added, giving " -33". A longer number is never cut.
    for (uint8_t used = static_cast<uint8_t>(count + negative); used < width; ++used) {
        byteStringAppendByte(target, pad);
    }
    if (negative) {
        byteStringAppendByte(target, '-');
    }
    while (count > 0) {
        byteStringAppendByte(target, digits[--count]);
    }
}

// Always four digits, highest nibble first: item 16 weighs 16 * 37 = 592, shown as 0250.
void appendHexWord(ByteString& target, uint16_t value) {
    const char* const hexDigits = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) {
        byteStringAppendByte(target, hexDigits[(value >> shift) & 0x0F]);
    }
}

void drawList() {
    printAt(3, 12, byteStringOf(" Items "), 7, 0, 7);
    for (int16_t item = 1; item <= kItems; ++item) {
        ByteString line = byteStringOf(" Item ");
        appendNumber(line, item, 3, '0');
        byteStringAppend(line, byteStringOf("   weight "));
        appendHexWord(line, static_cast<uint16_t>(item * 37));
        byteStringAppend(line, byteStringOf("h "));
        appendNumber(line, static_cast<int16_t>(item * 7 - 40), 4, ' ');
        // The text is 29 characters long, so padding to 39 fills columns 11 to 49, the same span
        // the highlight below recolours. Items 1 to 16 land on rows 4 to 19.
        printAt(static_cast<int16_t>(3 + item), 11, line, 39, 0, 7);
    }
    RecolourRegion(11, 49, 3 + kChosen, 3 + kChosen, 7, 4);
}

void showPopup() {
    // Arguments run left, right, top, bottom. The saved area reaches two columns and one row
    // beyond the window's own rectangle, and the restore names the same area and slot.
    SaveRegion(30, 72, 8, 15, kPopupSlot);
    OpenWindow(30, 70, 8, 14, 1, 1, 15, 4);
    ByteString line = byteStringOf("Item ");
    appendNumber(line, kChosen, 3, '0');
    byteStringAppend(line, byteStringOf(" chosen"));
    setColour(15, 4);
    locate(10, 33);
    printText(line, false);
    locate(12, 33);
    printText(byteStringOf("Enter takes it, Esc goes back"), false);
    RestoreRegion(30, 72, 8, 15, kPopupSlot);
}

void showHelp() {
    SaveRegion(5, 75, 2, 22, kHelpSlot);
    OpenWindow(5, 75, 2, 22, 0, 2, 14, 3);
    setColour(14, 3);
    for (int16_t row = 1; row <= 19; ++row) {
        ByteString line = byteStringOf("Help line ");
        appendNumber(line, row, 2, ' ');
        // Rows 3 to 21, which stay between the window's edges at 2 and 22.
        locate(static_cast<int16_t>(2 + row), 7);
        printText(line, false);
    }
    RestoreRegion(5, 75, 2, 22, kHelpSlot);
}

} // namespace

void screensWithRoutines() {
    setColour(9, 1);
    clearScreen();
    FillRegion(1, 80, 2, 23, byteStringOf("\xB0"));
    ByteString title = byteStringOf(" Picker   ");
    // Width 0 asks for no padding, so the count follows the title's own blanks.
    appendNumber(title, kItems, 0, ' ');
    byteStringAppend(title, byteStringOf(" items"));
    printAt(1, 1, title, 80, 15, 1);
    RecolourRegion(1, 80, 1, 1, 0, 7);
    // Saved after the background is painted and before the window opens, so the last restore
    // brings back the bare background.
    SaveRegion(10, 52, 3, 21, kListSlot);
    OpenWindow(10, 50, 3, 20, 1, 2, 0, 7);
    drawList();
    showPopup();
    showHelp();
    SaveRegion(1, 80, 24, 24, kBarSlot);
    printAt(24, 1, byteStringOf(" Saving the list ..."), 80, 15, 1);
    RestoreRegion(1, 80, 24, 24, kBarSlot);
    RestoreRegion(10, 52, 3, 21, kListSlot);
}

} // namespace layer_cost
