// The number prompt: a line editor for one entry of up to 255 characters, shown after the prompt
// as it is typed, and the console's own answers to an entry that does not read as a 16-bit
// integer. The same editor edits a text field of a given length on one row (editField).
#include "console_errors.h"
#include "console_internal.h"
#include "machine.h"
#include "number_conversion.h"
#include "pc_keys.h"
#include "pc_screen.h"
#include "textconsole.h"

namespace screentools {

namespace {

// Printing scrolls rows 1-24; the bottom row never scrolls.
const int16_t kBottomRow = kScreenRows;
const uint8_t kLongestEntry = 255;

// The entry being edited (the prompt's own, held by inputInteger).
ByteString* entry = 0;
uint8_t cursor = 0; // index into the entry, 0 up to its length
bool inserting = false;
// Where character 0 of the entry is shown; the column is 81 when the prompt filled its row.
int16_t startRow = 1;
int16_t startColumn = 1;
// 255, or less when the entry stands on row 25, which never scrolls: there it ends with the row.
uint8_t capacity = kLongestEntry;
// Editing a field (editField) rather than a number entry: Esc ends the edit instead of erasing,
// the characters are those `fieldTakes` takes, and the keys that would add blanks of their own
// (Tab, Right at the end) are refused.
bool editingField = false;
FieldCharacters fieldTakes = 0;
bool fieldCancelled = false;

int16_t rowOf(uint16_t index) {
    return static_cast<int16_t>(startRow + (startColumn - 1 + index) / kScreenColumns);
}

int16_t columnOf(uint16_t index) {
    return static_cast<int16_t>((startColumn - 1 + index) % kScreenColumns + 1);
}

bool isFunctionKey(uint8_t scanCode) {
    return (scanCode >= kScanF1 && scanCode <= kScanF10) ||         // F1-F10
           (scanCode >= kScanShiftF1 && scanCode <= kScanAltF10) || // with Shift, Ctrl, Alt
           (scanCode >= kScanF11 && scanCode <= kScanAltF12);       // F11, F12 and theirs
}

// Scrolls rows 1-24 up until the cell of this index lies on them, as printing there would.
void bringIntoView(uint16_t index) {
    if (startRow > kScrollBottom) {
        return;
    }
    while (rowOf(index) > kScrollBottom) {
        consoleSetPosition(kScrollBottom, 1);
        consoleLineEnd();
        --startRow;
    }
}

void showCell(uint16_t index, uint8_t character) {
    const int16_t r = rowOf(index);
    if (r >= 1 && r <= kBottomRow) {
        consoleWriteCell(r, columnOf(index), character, consoleAttribute());
    }
}

// Shows the entry from `from` on; cells up to `shownLength` that it no longer covers are blanked.
void redrawFrom(uint16_t from, uint16_t shownLength) {
    if (entry->length > 0) {
        bringIntoView(static_cast<uint16_t>(entry->length - 1));
    }
    for (uint16_t i = from; i < entry->length; ++i) {
        showCell(i, entry->bytes[i]);
    }
    for (uint16_t i = entry->length; i < shownLength; ++i) {
        showCell(i, ' ');
    }
}

// The print position at the cursor, where the visible cursor is shown.
void placeAtCursor() {
    bringIntoView(cursor);
    int16_t r = rowOf(cursor);
    int16_t c = columnOf(cursor);
    if (r > kBottomRow) {
        r = kBottomRow;
        c = kScreenColumns + 1;
    }
    consoleSetPosition(r, c);
}

// The print position just after the entry, as printing the entry would have left it.
void placeAfterEntry() {
    if (entry->length == 0) {
        consoleSetPosition(startRow, startColumn);
        return;
    }
    const uint16_t last = static_cast<uint16_t>(entry->length - 1);
    consoleSetPosition(rowOf(last), static_cast<int16_t>(columnOf(last) + 1));
}

bool roomFor(uint16_t count) {
    return entry->length + count <= capacity;
}

void insertAtCursor(uint8_t character, uint8_t count) {
    const uint8_t shown = entry->length;
    for (uint16_t i = entry->length; i > cursor; --i) {
        entry->bytes[i - 1 + count] = entry->bytes[i - 1];
    }
    for (uint8_t k = 0; k < count; ++k) {
        entry->bytes[cursor + k] = character;
    }
    entry->length = static_cast<uint8_t>(entry->length + count);
    redrawFrom(cursor, shown);
    cursor = static_cast<uint8_t>(cursor + count);
}

void deleteAt(uint8_t index) {
    const uint8_t shown = entry->length;
    for (uint16_t i = index; i + 1 < entry->length; ++i) {
        entry->bytes[i] = entry->bytes[i + 1];
    }
    --entry->length;
    redrawFrom(index, shown);
}

void eraseFrom(uint8_t index) {
    const uint8_t shown = entry->length;
    entry->length = index;
    redrawFrom(index, shown);
    if (cursor > index) {
        cursor = index;
    }
}

bool fieldRefuses(uint8_t character) {
    return editingField && fieldTakes != 0 && !fieldTakes(character);
}

void typeCharacter(uint8_t character) {
    if (fieldRefuses(character)) {
        beep();
        return;
    }
    if (!inserting && cursor < entry->length) {
        const uint8_t shown = entry->length;
        entry->bytes[cursor] = character;
        redrawFrom(cursor, shown);
        ++cursor;
        return;
    }
    if (!roomFor(1)) {
        beep();
        return;
    }
    insertAtCursor(character, 1);
}

void backspace() {
    if (cursor > 0) {
        --cursor;
        deleteAt(cursor);
    } else if (entry->length > 0) {
        deleteAt(0);
    }
}

void tab() {
    if (editingField) {
        beep();
        return;
    }
    const uint8_t spaces =
        static_cast<uint8_t>(kTabWidth - (startColumn - 1 + cursor) % kScreenColumns % kTabWidth);
    if (!roomFor(spaces)) {
        beep();
        return;
    }
    insertAtCursor(' ', spaces);
}

bool isBlankAt(uint8_t index) {
    return entry->bytes[index] == ' ';
}

void wordLeft() {
    while (cursor > 0 && isBlankAt(static_cast<uint8_t>(cursor - 1))) {
        --cursor;
    }
    while (cursor > 0 && !isBlankAt(static_cast<uint8_t>(cursor - 1))) {
        --cursor;
    }
}

void wordRight() {
    while (cursor < entry->length && !isBlankAt(cursor)) {
        ++cursor;
    }
    while (cursor < entry->length && isBlankAt(cursor)) {
        ++cursor;
    }
}

void extendedKey(uint8_t scanCode) {
    switch (scanCode) {
    case kScanIns:
        inserting = !inserting;
        return;
    case kScanDel:
        if (cursor < entry->length) {
            deleteAt(cursor);
        }
        return;
    case kScanLeft:
        inserting = false;
        if (cursor > 0) {
            --cursor;
        }
        return;
    case kScanRight:
        if (cursor == entry->length) {
            if (editingField || !roomFor(1)) {
                beep();
                return;
            }
            inserting = false;
            insertAtCursor(' ', 1);
            return;
        }
        inserting = false;
        ++cursor;
        return;
    case kScanHome:
        inserting = false;
        cursor = 0;
        return;
    case kScanEnd:
        inserting = false;
        cursor = entry->length;
        return;
    case kScanCtrlLeft:
        inserting = false;
        wordLeft();
        return;
    case kScanCtrlRight:
        inserting = false;
        wordRight();
        return;
    case kScanCtrlEnd:
        inserting = false;
        eraseFrom(cursor);
        return;
    default:
        if (!isFunctionKey(scanCode)) {
            beep(); // Up, Down, Ctrl+Home, PgUp, Alt+letters and the like
        }
        return;
    }
}

[[noreturn]] void breakEntry() {
    consoleHideCursor();
    placeAfterEntry();
    consoleBreak();
}

// Acts on one key word; true when it ends the entry->
bool entryKey(uint16_t key) {
    uint8_t character = static_cast<uint8_t>(key & 0xFF);
    const uint8_t scanCode = static_cast<uint8_t>(key >> 8);
    if (key == kKeyCtrlBreak || character == kCharCtrlC) {
        breakEntry();
    }
    if (character == kCharGreyKey && scanCode != 0) {
        character = 0;
    }
    switch (character) {
    case 0:
        extendedKey(scanCode);
        return false;
    case kCharEnter:
        return true;
    case kCharBackspace:
        backspace();
        return false;
    case kCharTab:
        tab();
        return false;
    case kCharEsc:
        if (editingField) {
            fieldCancelled = true;
            return true;
        }
        inserting = false;
        eraseFrom(0);
        return false;
    case kCharCtrlU:
        eraseFrom(0);
        return false;
    default:
        if (character < ' ' || character == kCharDelete) {
            beep();
        } else {
            typeCharacter(character);
        }
        return false;
    }
}

// Runs the editor on the entry set up until a key ends it; the print position then stands just
// after the entry.
void editKeys() {
    for (;;) {
        placeAtCursor();
        consoleShowCursor(inserting);
        const uint16_t key = consoleWaitForKey();
        consoleHideCursor();
        if (entryKey(key)) {
            break;
        }
    }
    placeAfterEntry();
}

// Edits one entry at the print position until Enter.
void editEntry(ByteString& text) {
    entry = &text;
    entry->length = 0;
    cursor = 0;
    inserting = false;
    editingField = false;
    startRow = consoleRow();
    startColumn = consoleColumn();
    capacity = kLongestEntry;
    if (startRow > kScrollBottom) {
        capacity =
            startColumn < kScreenColumns ? static_cast<uint8_t>(kScreenColumns - startColumn) : 0;
    }
    editKeys();
}

} // namespace

bool editField(ByteString& text, int16_t length, FieldCharacters takes) {
    const int16_t row = consoleRow();
    const int16_t column = consoleColumn();
    if (length <= 0 || column + length - 1 > kScreenColumns || text.length > length) {
        fatalError(kErrorIllegalFunctionCall, kLocationInput, kStepEditField);
    }
    ByteString edited = text;
    entry = &edited;
    cursor = edited.length;
    inserting = false;
    editingField = true;
    fieldTakes = takes;
    fieldCancelled = false;
    startRow = row;
    startColumn = column;
    capacity = static_cast<uint8_t>(length);
    redrawFrom(0, static_cast<uint16_t>(length)); // the text and the field's blanks after it
    editKeys();
    editingField = false;
    if (fieldCancelled) {
        return false;
    }
    text = edited;
    return true;
}

bool fieldTakesDigits(uint8_t character) {
    return character >= '0' && character <= '9';
}

int16_t inputInteger(const ByteString& prompt) {
    for (;;) {
        printText(prompt, false);
        ByteString typed;
        editEntry(typed);
        consoleLineEnd();
        const NumberConversion conversion = convertNumber(typed);
        if (conversion.outcome == kNumberAccepted) {
            return conversion.value;
        }
        consoleLineEnd();
        if (conversion.outcome == kNumberOverflow || conversion.outcome == kNumberTypeMismatch) {
            printLine(consoleErrorMessage(
                conversion.outcome == kNumberOverflow ? kErrorOverflow : kErrorTypeMismatch));
        }
        printLine("Redo from start");
    }
}

} // namespace screentools
