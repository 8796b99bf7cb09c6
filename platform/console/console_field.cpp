// The text field: one entry on one row, of a given length, edited at the print position with
// the keys of the number prompt's line editor, taking the characters its caller names; Enter
// and Esc end it. Beside the number prompt rather than inside it, so that the prompt's code (and
// a program that only reads numbers) stays as it is.
#include "console_internal.h"
#include "pc_keys.h"
#include "pc_screen.h"
#include "textconsole.h"

namespace screentools {

namespace {

struct Field {
    ByteString text;
    uint8_t length; // the field's columns, the most characters it holds
    uint8_t cursor; // index into the text, 0 up to its length
    bool inserting;
    int16_t row;
    int16_t column; // of character 0
    uint8_t attribute;
    FieldCharacters takes;
};

bool isFunctionKey(uint8_t scanCode) {
    return (scanCode >= kScanF1 && scanCode <= kScanF10) ||         // F1-F10
           (scanCode >= kScanShiftF1 && scanCode <= kScanAltF10) || // with Shift, Ctrl, Alt
           (scanCode >= kScanF11 && scanCode <= kScanAltF12);       // F11, F12 and theirs
}

// The field's cells from `from` to its end: the text, then blanks.
void show(const Field& field, uint8_t from) {
    for (uint8_t i = from; i < field.length; ++i) {
        const uint8_t character = i < field.text.length ? field.text.bytes[i] : ' ';
        consoleWriteCell(field.row, static_cast<int16_t>(field.column + i), character,
                         field.attribute);
    }
}

void insertAt(Field& field, uint8_t index, uint8_t character) {
    for (uint8_t i = field.text.length; i > index; --i) {
        field.text.bytes[i] = field.text.bytes[i - 1];
    }
    field.text.bytes[index] = character;
    ++field.text.length;
    show(field, index);
}

void deleteAt(Field& field, uint8_t index) {
    for (uint8_t i = index; i + 1 < field.text.length; ++i) {
        field.text.bytes[i] = field.text.bytes[i + 1];
    }
    --field.text.length;
    show(field, index);
}

void eraseFrom(Field& field, uint8_t index) {
    field.text.length = index;
    if (field.cursor > index) {
        field.cursor = index;
    }
    show(field, index);
}

void type(Field& field, uint8_t character) {
    if (character < ' ' || character == kCharDelete ||
        (field.takes != nullptr && !field.takes(character))) {
        beep(); // Tab and the other control characters too
    } else if (!field.inserting && field.cursor < field.text.length) {
        field.text.bytes[field.cursor] = character;
        show(field, field.cursor);
        ++field.cursor;
    } else if (field.text.length < field.length) {
        insertAt(field, field.cursor, character);
        ++field.cursor;
    } else {
        beep();
    }
}

bool isBlankAt(const Field& field, uint8_t index) {
    return field.text.bytes[index] == ' ';
}

void wordLeft(Field& field) {
    while (field.cursor > 0 && isBlankAt(field, static_cast<uint8_t>(field.cursor - 1))) {
        --field.cursor;
    }
    while (field.cursor > 0 && !isBlankAt(field, static_cast<uint8_t>(field.cursor - 1))) {
        --field.cursor;
    }
}

void wordRight(Field& field) {
    while (field.cursor < field.text.length && !isBlankAt(field, field.cursor)) {
        ++field.cursor;
    }
    while (field.cursor < field.text.length && isBlankAt(field, field.cursor)) {
        ++field.cursor;
    }
}

// The cursor keys end inserting, as in the number prompt; Right stops at the end of the text.
void extendedKey(Field& field, uint8_t scanCode) {
    switch (scanCode) {
    case kScanIns:
        field.inserting = !field.inserting;
        return;
    case kScanDel:
        if (field.cursor < field.text.length) {
            deleteAt(field, field.cursor);
        }
        return;
    case kScanLeft:
        field.inserting = false;
        if (field.cursor > 0) {
            --field.cursor;
        }
        return;
    case kScanRight:
        field.inserting = false;
        if (field.cursor < field.text.length) {
            ++field.cursor;
        } else {
            beep();
        }
        return;
    case kScanHome:
        field.inserting = false;
        field.cursor = 0;
        return;
    case kScanEnd:
        field.inserting = false;
        field.cursor = field.text.length;
        return;
    case kScanCtrlLeft:
        field.inserting = false;
        wordLeft(field);
        return;
    case kScanCtrlRight:
        field.inserting = false;
        wordRight(field);
        return;
    case kScanCtrlEnd:
        field.inserting = false;
        eraseFrom(field, field.cursor);
        return;
    default:
        if (!isFunctionKey(scanCode)) {
            beep(); // Up, Down, PgUp, Ctrl+Home, Alt+letters and the like
        }
        return;
    }
}

void placeAfterText(const Field& field) {
    consoleSetPosition(field.row, static_cast<int16_t>(field.column + field.text.length));
}

// Acts on one key; false while the edit goes on, true when Enter or Esc ends it (`entered`
// telling which).
bool fieldKey(Field& field, uint16_t key, bool& entered) {
    uint8_t character = static_cast<uint8_t>(key & 0xFF);
    const uint8_t scanCode = static_cast<uint8_t>(key >> 8);
    if (key == kKeyCtrlBreak || character == kCharCtrlC) {
        consoleHideCursor();
        placeAfterText(field);
        consoleBreak();
    }
    if (character == kCharGreyKey && scanCode != 0) {
        character = 0;
    }
    switch (character) {
    case 0:
        extendedKey(field, scanCode);
        return false;
    case kCharEnter:
        entered = true;
        return true;
    case kCharEsc:
        entered = false;
        return true;
    case kCharBackspace:
        if (field.cursor > 0) {
            --field.cursor;
            deleteAt(field, field.cursor);
        } else if (field.text.length > 0) {
            deleteAt(field, 0);
        }
        return false;
    case kCharCtrlU:
        eraseFrom(field, 0);
        return false;
    default:
        type(field, character);
        return false;
    }
}

} // namespace

bool editField(ByteString& text, int16_t length, FieldCharacters takes) {
    Field field = {};
    field.row = consoleRow();
    field.column = consoleColumn();
    if (length <= 0 || field.column + length - 1 > kScreenColumns || text.length > length) {
        fatalError(kErrorIllegalFunctionCall, kLocationInput, kStepEditField);
    }
    field.text = text;
    field.length = static_cast<uint8_t>(length);
    field.cursor = text.length;
    field.attribute = consoleAttribute();
    field.takes = takes;
    show(field, 0);
    bool entered = false;
    for (;;) {
        // After a text that fills the field to column 80 the cursor waits past the row's end.
        consoleSetPosition(field.row, static_cast<int16_t>(field.column + field.cursor));
        consoleShowCursor(field.inserting);
        const uint16_t key = consoleWaitForKey();
        consoleHideCursor();
        if (fieldKey(field, key, entered)) {
            break;
        }
    }
    placeAfterText(field);
    if (entered) {
        text = field.text;
    }
    return entered;
}

bool fieldTakesDigits(uint8_t character) {
    return character >= '0' && character <= '9';
}

} // namespace screentools
