#include "key_names.h"

#include <algorithm>
#include <cctype>

namespace screentools {

namespace {

// Scan codes of the US keyboard by unshifted and shifted character.
struct CharacterKey {
    uint8_t scanCode;
    char plain;
    char shifted;
};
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

struct NamedKey {
    const char* name;
    uint8_t scanCode;
    uint8_t character;
};
const NamedKey kNamedKeys[] = {
    {"f1", 0x3B, 0},        {"shift+f1", 0x54, 0},   {"ctrl+f1", 0x5E, 0},
    {"alt+f1", 0x68, 0},    {"f2", 0x3C, 0},         {"f3", 0x3D, 0},
    {"f4", 0x3E, 0},        {"f5", 0x3F, 0},         {"f6", 0x40, 0},
    {"f7", 0x41, 0},        {"f8", 0x42, 0},         {"f9", 0x43, 0},
    {"f10", 0x44, 0},       {"f11", 0x85, 0},        {"f12", 0x86, 0},
    {"enter", 0x1C, 13},    {"esc", 0x01, 27},       {"tab", 0x0F, 9},
    {"backspace", 0x0E, 8}, {"ins", 0x52, 0},        {"insert", 0x52, 0},
    {"del", 0x53, 0},       {"delete", 0x53, 0},     {"home", 0x47, 0},
    {"end", 0x4F, 0},       {"pgup", 0x49, 0},       {"pgdn", 0x51, 0},
    {"up", 0x48, 0},        {"down", 0x50, 0},       {"left", 0x4B, 0},
    {"right", 0x4D, 0},     {"ctrl+left", 0x73, 0},  {"ctrl+right", 0x74, 0},
    {"ctrl+end", 0x75, 0},  {"ctrl+home", 0x77, 0},  {"ctrl+pgdn", 0x76, 0},
    {"ctrl+pgup", 0x84, 0}, {"ctrl+break", 0x00, 0}, {"shift", 0x2A, 0},
    {"rshift", 0x36, 0},    {"ctrl", 0x1D, 0},       {"alt", 0x38, 0},
    {"capslock", 0x3A, 0},  {"numlock", 0x45, 0},    {"scrolllock", 0x46, 0},
    {"space", 0x39, ' '},   {"alt+-", 0x82, 0},      {"alt+=", 0x83, 0},
};

const uint8_t kScanEsc = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C;

// The BIOS's codes for the extended keys held with Shift, Ctrl or Alt (Alt wins over Ctrl,
// Ctrl over Shift, as the PC's keyboard handler decides).
struct ExtendedKey {
    uint8_t plain, shift, ctrl, alt;
};
const ExtendedKey kExtendedKeys[] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
    {0x47, 0x47, 0x77, 0x97}, {0x48, 0x48, 0x8D, 0x98}, {0x49, 0x49, 0x84, 0x99},
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x50, 0x50, 0x91, 0xA0}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3},
};

std::string lower(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

} // namespace

bool keyEventForCharacter(uint8_t character, KeyEvent& press) {
    if (character >= 1 && character <= 26) {
        // Ctrl+letter; Enter, Tab and Backspace have keys of their own.
        if (character == 13) {
            press = {1, 0x1C, 13};
            return true;
        }
        if (character == 9) {
            press = {1, 0x0F, 9};
            return true;
        }
        if (character == 8) {
            press = {1, 0x0E, 8};
            return true;
        }
        KeyEvent letter{};
        keyEventForCharacter(static_cast<uint8_t>('a' + character - 1), letter);
        press = {1, letter.scanCode, character};
        return true;
    }
    if (character == 27) {
        press = {1, 0x01, 27};
        return true;
    }
    for (const CharacterKey& key : kCharacterKeys) {
        if (key.plain == static_cast<char>(character) ||
            key.shifted == static_cast<char>(character)) {
            press = {1, key.scanCode, character};
            return true;
        }
    }
    if (character == 127) {
        press = {1, 0x0E, 127}; // Ctrl+Backspace
        return true;
    }
    if (character >= 128) {
        press = {1, 0, character}; // typed as Alt+number on the keypad
        return true;
    }
    return false;
}

bool keyEventForName(const std::string& name, KeyEvent& press) {
    const std::string key = lower(name);
    for (const NamedKey& named : kNamedKeys) {
        if (key == named.name) {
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
            press = {1, static_cast<uint8_t>(0x78 + (c - '1')), 0};
            return true;
        }
        if (c == '0') {
            press = {1, 0x81, 0};
            return true;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            KeyEvent letter{};
            keyEventForCharacter(static_cast<uint8_t>(c), letter);
            press = {1, letter.scanCode, 0};
            return true;
        }
    }
    return false;
}

// Alt with a printable character: the key's scan code and no character (Alt+1..Alt+= have
// codes of their own; Alt+Space keeps its space).
KeyEvent altKeyForCharacter(uint8_t character) {
    KeyEvent key;
    if (!keyEventForCharacter(character, key)) {
        return {1, 0, 0};
    }
    if (character == ' ') {
        return key;
    }
    if (key.scanCode >= 0x02 && key.scanCode <= 0x0D) {
        return {1, static_cast<uint8_t>(key.scanCode + 0x76), 0};
    }
    return {1, key.scanCode, 0};
}

// The PC press of `press` held with the given modifiers.
KeyEvent keyWithModifiers(KeyEvent press, bool shift, bool ctrl, bool alt) {
    if (press.character == 0) {
        for (const ExtendedKey& key : kExtendedKeys) {
            if (key.plain == press.scanCode) {
                press.scanCode = alt ? key.alt : ctrl ? key.ctrl : shift ? key.shift : key.plain;
                return press;
            }
        }
        return press;
    }
    if (press.scanCode == kScanTab) {
        return alt     ? KeyEvent{1, 0xA5, 0}
               : ctrl  ? KeyEvent{1, 0x94, 0}
               : shift ? KeyEvent{1, 0x0F, 0}
                       : press;
    }
    if (press.scanCode == kScanEnter) {
        return alt ? KeyEvent{1, 0x1C, 0} : ctrl ? KeyEvent{1, 0x1C, 10} : press;
    }
    if (press.scanCode == kScanBackspace) {
        return alt ? KeyEvent{1, 0x0E, 0} : ctrl ? KeyEvent{1, 0x0E, 127} : press;
    }
    if (press.scanCode == kScanEsc) {
        return alt ? KeyEvent{1, 0x01, 0} : press;
    }
    if (alt && press.character >= 0x20 && press.character < 0x7F) {
        return altKeyForCharacter(press.character);
    }
    return press;
}

KeyEvent releaseOf(const KeyEvent& press) {
    return {0, press.scanCode, press.character};
}

} // namespace screentools
