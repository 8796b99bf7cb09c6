// Key values: their key strings and their names.
#include "key.h"

#include "keyboard_helpers.h"
#include "number_text.h"

namespace screentools {

namespace {

// Extended keys with names of their own, by scan code.
struct NamedScan {
    uint8_t scanCode;
    const char* name;
};
// Searched from the top before the function key ranges and the Alt legends, so an entry here wins
// over both.
const NamedScan kNamedScans[] = {
    {kScanHome, "Home"},
    {kScanUp, "Up"},
    {kScanPgUp, "PgUp"},
    {kScanLeft, "Left"},
    {kScanRight, "Right"},
    {kScanEnd, "End"},
    {kScanDown, "Down"},
    {kScanPgDn, "PgDn"},
    {kScanIns, "Ins"},
    {kScanDel, "Del"},
    {kScanCtrlLeft, "Ctrl+Left"},
    {kScanCtrlRight, "Ctrl+Right"},
    {kScanCtrlHome, "Ctrl+Home"},
    {kScanCtrlEnd, "Ctrl+End"},
    {kScanCtrlPgUp, "Ctrl+PgUp"},
    {kScanCtrlPgDn, "Ctrl+PgDn"},
    {kScanTab, "Shift+Tab"},
    {static_cast<uint8_t>(kKeyCtrlBreak >> 8), "Ctrl+Break"},
};

// Characters that name a key rather than show themselves.
struct NamedCharacter {
    uint8_t character;
    const char* name;
};
const NamedCharacter kNamedCharacters[] = {
    {kCharEsc, "Esc"},
    {kCharEnter, "Enter"},
    {kCharTab, "Tab"},
    {' ', "Space"},
    {kCharBackspace, "Backspace"},
    {0x7F, "Ctrl+Backspace"},
    {0x1C, "Ctrl+\\"},
    {0x1D, "Ctrl+]"},
    {0x1E, "Ctrl+^"},
    {0x1F, "Ctrl+_"},
};

void append(ByteString& target, const char* text) {
    byteStringAppend(target, byteStringOf(text));
}

// "F5", "Shift+F5", "Ctrl+F11", ...; false for a scan code of no function key.
bool functionKeyName(uint8_t scan, ByteString& name) {
    // The ten-key ranges of F1-F10 plain and with each modifier, then F11 and F12 in pairs.
    const struct {
        uint8_t first;
        uint8_t count;
        // The F number of the range's first key; the keys after it count up from here.
        uint8_t firstNumber;
        const char* modifier;
    } ranges[] = {
        {kScanF1, kFunctionKeyCount, 1, ""},
        {kScanShiftF1, kFunctionKeyCount, 1, "Shift+"},
        {kScanCtrlF1, kFunctionKeyCount, 1, "Ctrl+"},
        {kScanAltF1, kFunctionKeyCount, 1, "Alt+"},
        {kScanF11, 2, 11, ""},
        {kScanShiftF11, 2, 11, "Shift+"},
        {kScanCtrlF11, 2, 11, "Ctrl+"},
        {kScanAltF11, 2, 11, "Alt+"},
    };
    for (const auto& range : ranges) {
        // The end is exclusive, and the sum is computed as int, so a range near 255 cannot wrap.
        if (scan >= range.first && scan < range.first + range.count) {
            append(name, range.modifier);
            append(name, "F");
            // The offset into the range gives the number: one past kScanF11 is 11 + 1, "F12".
            appendDecimal(name, range.firstNumber + (scan - range.first));
            return true;
        }
    }
    // Nothing has been appended by now, so the caller can go on building in the same `name`.
    return false;
}

// Tries the fixed names, then the function keys, then the Alt legends, and ends with the scan code
// in hexadecimal, so the result is never empty.
ByteString extendedName(uint8_t scan) {
    ByteString name = {};
    for (const NamedScan& named : kNamedScans) {
        if (named.scanCode == scan) {
            append(name, named.name);
            return name;
        }
    }
    if (functionKeyName(scan, name)) {
        return name;
    }
    // AltKeyChar works on key strings, so the scan code is first turned into its two-byte form; an
    // empty legend leads on to the hexadecimal name.
    const ByteString key = Key::extended(scan).keyString();
    const ByteString legend = AltKeyChar(key);
    if (legend.length != 0) {
        append(name, "Alt+");
        byteStringAppend(name, legend);
        return name;
    }
    append(name, "Scan ");
    appendHexadecimal(name, scan, 2);
    append(name, "h");
    return name;
}

ByteString characterName(uint8_t character) {
    ByteString name = {};
    for (const NamedCharacter& named : kNamedCharacters) {
        if (named.character == character) {
            append(name, named.name);
            return name;
        }
    }
    // Control codes count from A: 3 gives 'A' + 3 - 1, "Ctrl+C".
    if (character >= 1 && character <= 26) {
        append(name, "Ctrl+");
        byteStringAppendByte(name, static_cast<uint8_t>('A' + character - 1));
        return name;
    }
    // Reached by 0 and by codes above 26 that the table lacks; the byte itself is the name, with
    // no translation.
    byteStringAppendByte(name, character);
    return name;
}

} // namespace

// One byte for a character, a zero byte and the scan code for an extended key, and an empty string
// for a key that is neither.
ByteString Key::keyString() const {
    ByteString key = {};
    if (isCharacter()) {
        byteStringAppendByte(key, character());
    } else if (isExtended()) {
        byteStringAppendByte(key, 0);
        byteStringAppendByte(key, static_cast<uint8_t>(code_ & 0xFF));
    }
    return key;
}

// Splits keys as keyString does, so a key with an empty key string has an empty name too.
ByteString Key::name() const {
    if (isCharacter()) {
        return characterName(character());
    }
    if (isExtended()) {
        return extendedName(static_cast<uint8_t>(code_ & 0xFF));
    }
    return ByteString{};
}

} // namespace screentools
