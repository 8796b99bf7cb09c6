/*
 * Table lookups turn a key's script name, or a character, into the press a PC keyboard would
 * report: a press flag, a scan code and a character code. Names are tried against the name table
 * first, and then the Ctrl+letter and Alt+letter or digit forms are computed, borrowing scan codes
 * from the character lookup. A second step takes a plain press and gives the codes the same key
 * has under Shift, Ctrl or Alt, and a release is made from a press by clearing its flag. Nothing
 * is kept between calls; the tables are constant.
 */
#include "key_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace screentools {

namespace {

// Scan codes of the US keyboard by unshifted and shifted character.
struct CharacterKey {
    uint8_t scanCode;
    char plain;
    char shifted;
};
// Both characters of a row give the same scan code, so 'a' and 'A' differ only in the character of
// the event. No character stands in two rows, so the order of the rows does not affect a lookup.
const CharacterKey kCharacterKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};

// Every key name, as the documentation spells it (docs/simulator.md, man/pcsim.1, whose lists
// a test checks against this table); names are matched without regard to case. Beside them:
// Ctrl+letter and Alt+letter or digit.
struct NamedKey {
    const char* name;
    uint8_t scanCode;
    // 0 for a key that types no character; keyWithModifiers relies on that 0 to tell the extended
    // keys from the typing ones.
    uint8_t character;
};
// Two spellings of one key (Ins and Insert) are two rows with equal codes, and keyNames() lists
// both.
const NamedKey kNamedKeys[] = {
    {"F1", kScanF1, 0},
    {"Shift+F1", kScanShiftF1, 0},
    {"Ctrl+F1", kScanCtrlF1, 0},
    {"Alt+F1", kScanAltF1, 0},
    {"F2", functionKeyScan(2), 0},
    {"F3", functionKeyScan(3), 0},
    {"F4", functionKeyScan(4), 0},
    {"F5", functionKeyScan(5), 0},
    {"F6", functionKeyScan(6), 0},
    {"F7", functionKeyScan(7), 0},
    {"F8", functionKeyScan(8), 0},
    {"F9", functionKeyScan(9), 0},
    {"F10", kScanF10, 0},
    {"F11", kScanF11, 0},
    {"F12", kScanF12, 0},
    {"Enter", kScanEnter, kCharEnter},
    {"Esc", kScanEsc, kCharEsc},
    {"Tab", kScanTab, kCharTab},
    {"Backspace", kScanBackspace, kCharBackspace},
    {"Ins", kScanIns, 0},
    {"Insert", kScanIns, 0},
    {"Del", kScanDel, 0},
    {"Delete", kScanDel, 0},
    {"Home", kScanHome, 0},
    {"End", kScanEnd, 0},
    {"PgUp", kScanPgUp, 0},
    {"PgDn", kScanPgDn, 0},
    {"Up", kScanUp, 0},
    {"Down", kScanDown, 0},
    {"Left", kScanLeft, 0},
    {"Right", kScanRight, 0},
    {"Ctrl+Left", kScanCtrlLeft, 0},
    {"Ctrl+Right", kScanCtrlRight, 0},
    {"Ctrl+End", kScanCtrlEnd, 0},
    {"Ctrl+Home", kScanCtrlHome, 0},
    {"Ctrl+PgDn", kScanCtrlPgDn, 0},
    {"Ctrl+PgUp", kScanCtrlPgUp, 0},
    {"Ctrl+Break", static_cast<uint8_t>(kKeyCtrlBreak >> 8), 0},
    {"Shift", kScanLeftShift, 0},
    {"RShift", kScanRightShift, 0},
    {"Ctrl", kScanCtrl, 0},
    {"Alt", kScanAlt, 0},
    {"CapsLock", kScanCapsLock, 0},
    {"NumLock", kScanNumLock, 0},
    {"ScrollLock", kScanScrollLock, 0},
    {"Space", kScanSpace, ' '},
    {"Alt+-", kScanAltEquals - 1, 0},
    {"Alt+=", kScanAltEquals, 0},
};

// The BIOS's codes for the extended keys held with Shift, Ctrl or Alt (Alt wins over Ctrl,
// Ctrl over Shift, as the PC's keyboard handler decides).
struct ExtendedKey {
    // Scan codes; `plain` is the column searched, the others are what replaces it. A key that
    // Shift does not change, such as Home, repeats its plain code under `shift`.
    uint8_t plain, shift, ctrl, alt;
};
// Fn (1-10) and F11 + n (n 0 or 1): the same place in each modifier's range.
constexpr ExtendedKey functionKey(uint8_t n) {
    // n counts from 1 and each range starts at F1, hence the - 1: F3 with Shift is kScanShiftF1 +
    // 2.
    return {functionKeyScan(n), static_cast<uint8_t>(kScanShiftF1 + n - 1),
            static_cast<uint8_t>(kScanCtrlF1 + n - 1), static_cast<uint8_t>(kScanAltF1 + n - 1)};
}
constexpr ExtendedKey laterFunctionKey(uint8_t n) {
    return {static_cast<uint8_t>(kScanF11 + n), static_cast<uint8_t>(kScanShiftF11 + n),
            static_cast<uint8_t>(kScanCtrlF11 + n), static_cast<uint8_t>(kScanAltF11 + n)};
}
// The cursor keys' codes with Ctrl and Alt are the BIOS's own, with no pattern to them.
const ExtendedKey kExtendedKeys[] = {
    functionKey(1),
    functionKey(2),
    functionKey(3),
    functionKey(4),
    functionKey(5),
    functionKey(6),
    functionKey(7),
    functionKey(8),
    functionKey(9),
    functionKey(10),
    laterFunctionKey(0),
    laterFunctionKey(1),
    {kScanHome, kScanHome, kScanCtrlHome, 0x97},
    {kScanUp, kScanUp, 0x8D, 0x98},
    {kScanPgUp, kScanPgUp, kScanCtrlPgUp, 0x99},
    {kScanLeft, kScanLeft, kScanCtrlLeft, 0x9B},
    {kScanRight, kScanRight, kScanCtrlRight, 0x9D},
    {kScanEnd, kScanEnd, kScanCtrlEnd, 0x9F},
    {kScanDown, kScanDown, 0x91, 0xA0},
    {kScanPgDn, kScanPgDn, kScanCtrlPgDn, 0xA1},
    {kScanIns, kScanIns, 0x92, 0xA2},
    {kScanDel, kScanDel, 0x93, 0xA3},
};

// The lambda takes unsigned char because tolower is undefined for the negative values that bytes
// from 128 up have where char is signed.
std::string lower(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

} // namespace

// Control codes are dealt with before the table, which holds printable characters only. `press` is
// written only when the result is true.
bool keyEventForCharacter(uint8_t character, KeyEvent& press) {
    if (character >= 1 && character <= 26) {
        // Ctrl+letter; Enter, Tab and Backspace have keys of their own.
        if (character == kCharEnter) {
            press = {1, kScanEnter, kCharEnter};
            return true;
        }
        if (character == kCharTab) {
            press = {1, kScanTab, kCharTab};
            return true;
        }
        if (character == kCharBackspace) {
            press = {1, kScanBackspace, kCharBackspace};
            return true;
        }
        KeyEvent letter{};
        // The letter is above 26, so this call goes straight to the table and recurses no further;
        // a to z all have rows, so its result needs no check. Code 3 gives 'c', scan code 0x2E,
        // and the press {1, 0x2E, 3}.
        keyEventForCharacter(static_cast<uint8_t>('a' + character - 1), letter);
        press = {1, letter.scanCode, character};
        return true;
    }
    if (character == kCharEsc) {
        press = {1, kScanEsc, kCharEsc};
        return true;
    }
    for (const CharacterKey& key : kCharacterKeys) {
        // The table is plain ASCII, so a code from 128 up matches no row, whether char is signed
        // or not, and reaches the test for it below.
        if (key.plain == static_cast<char>(character) ||
            key.shifted == static_cast<char>(character)) {
            press = {1, key.scanCode, character};
            return true;
        }
    }
    if (character == 127) {
        press = {1, kScanBackspace, 127}; // Ctrl+Backspace
        return true;
    }
    if (character >= 128) {
        press = {1, 0, character}; // typed as Alt+number on the keypad
        return true;
    }
    // What is left is 0 and 28 to 31.
    return false;
}

std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (const NamedKey& named : kNamedKeys) {
        names.push_back(named.name);
    }
    return names;
}

// The table comes first, so Alt+- and Alt+= are found there and need no case below. An unknown
// name returns false with `press` untouched.
bool keyEventForName(const std::string& name, KeyEvent& press) {
    const std::string key = lower(name);
    for (const NamedKey& named : kNamedKeys) {
        if (key == lower(named.name)) {
            press = {1, named.scanCode, named.character};
            return true;
        }
    }
    if (key.size() == 6 && key.compare(0, 5, "ctrl+") == 0 && std::isalpha(key[5])) {
        return keyEventForCharacter(static_cast<uint8_t>(key[5] - 'a' + 1), press);
    }
    if (key.size() == 5 && key.compare(0, 4, "alt+") == 0) {
        const char c = key[4];
        if (c >= '1' && c <= '9') {
            press = {1, static_cast<uint8_t>(kScanAltDigit1 + (c - '1')), 0};
            return true;
        }
        if (c == '0') {
            // 0 follows 9 on the keyboard's top row, so it takes the tenth code of the run.
            press = {1, static_cast<uint8_t>(kScanAltDigit1 + 9), 0};
            return true;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            KeyEvent letter{};
            keyEventForCharacter(static_cast<uint8_t>(c), letter);
            // The letter's own scan code with character 0 is what marks Alt: Alt+X is {1, 0x2D,
            // 0}.
            press = {1, letter.scanCode, 0};
            return true;
        }
    }
    return false;
}

KeyEvent altKeyForCharacter(uint8_t character) {
    KeyEvent key;
    if (!keyEventForCharacter(character, key)) {
        // No key types this character: a press with neither scan code nor character.
        return {1, 0, 0};
    }
    if (character == ' ') {
        return key;
    }
    if (key.scanCode >= kScanDigit1 && key.scanCode <= kScanEquals) {
        // The top row from 1 to = moves as a block into the Alt range, keeping its order: '3'
        // lands on kScanAltDigit1 + 2, and so does '#', which shares its key.
        return {1, static_cast<uint8_t>(key.scanCode - kScanDigit1 + kScanAltDigit1), 0};
    }
    return {1, key.scanCode, 0};
}

// Expects the press as it is without modifiers. Character 0 sends it to the extended table;
// otherwise the scan code picks out the special keys before the printable ones are considered.
KeyEvent keyWithModifiers(KeyEvent press, bool shift, bool ctrl, bool alt) {
    if (press.character == 0) {
        for (const ExtendedKey& key : kExtendedKeys) {
            if (key.plain == press.scanCode) {
                press.scanCode = alt ? key.alt : ctrl ? key.ctrl : shift ? key.shift : key.plain;
                return press;
            }
        }
        // A key outside the `plain` column, such as CapsLock, has no modified codes and passes
        // through.
        return press;
    }
    if (press.scanCode == kScanTab) {
        // Alt and Ctrl give Tab scan codes of their own, while Shift+Tab keeps Tab's and is told
        // apart by its character 0.
        return alt     ? KeyEvent{1, 0xA5, 0}
               : ctrl  ? KeyEvent{1, 0x94, 0}
               : shift ? KeyEvent{1, kScanTab, 0}
                       : press;
    }
    if (press.scanCode == kScanEnter) {
        return alt ? KeyEvent{1, kScanEnter, 0} : ctrl ? KeyEvent{1, kScanEnter, 10} : press;
    }
    if (press.scanCode == kScanBackspace) {
        return alt    ? KeyEvent{1, kScanBackspace, 0}
               : ctrl ? KeyEvent{1, kScanBackspace, 127}
                      : press;
    }
    if (press.scanCode == kScanEsc) {
        return alt ? KeyEvent{1, kScanEsc, 0} : press;
    }
    // Only Alt changes a printable key; with Shift or Ctrl alone the press falls through as it
    // came, so its character must already be the one wanted.
    if (alt && press.character >= 0x20 && press.character < 0x7F) {
        return altKeyForCharacter(press.character);
    }
    return press;
}

// Scan code and character are copied, so the release can be matched to its press.
KeyEvent releaseOf(const KeyEvent& press) {
    return {0, press.scanCode, press.character};
}

} // namespace screentools
