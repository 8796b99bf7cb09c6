// A key press as a value: what readKey and waitKey give (a key string), with the keys named, so
// that `waitKey() == keys::kEsc` reads as it means and a key prints as its name ("F2", "Alt+Q").
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"
#include "pc_keys.h"

namespace screentools {

class Key {
  public:
    // No key: what readKey gives when none is waiting.
    constexpr Key() : code_(0) {}
    // The key of a key string as readKey and waitKey give it: one character, or a zero byte
    // and the scan code of an extended key; any other string is no key. Not explicit: a key
    // string is a key (`Key key = waitKey();`).
    Key(const ByteString& keyString)
        : code_(keyString.length == 1 ? characterCode(keyString.bytes[0])
                : keyString.length == 2 && keyString.bytes[0] == 0
                    ? extendedCode(keyString.bytes[1])
                    : 0) {}

    // An ordinary key by the character it gives (1-255; a plain char is its byte).
    template <typename C, CharacterArguments<C> = 0> static constexpr Key character(C code) {
        const uint8_t byte = characterArgument(code, 1);
        if (byte == 0) {
            argumentIllegal(1);
        }
        return Key(characterCode(byte));
    }
    // An extended key by its scan code (pc_keys.h).
    static constexpr Key extended(uint8_t scanCode) { return Key(extendedCode(scanCode)); }

    constexpr bool none() const { return code_ == 0; }
    constexpr bool isCharacter() const { return (code_ >> 8) == kCharacterKind; }
    constexpr bool isExtended() const { return (code_ >> 8) == kExtendedKind; }
    // The character of an ordinary key, 0 for any other.
    constexpr uint8_t character() const {
        return isCharacter() ? static_cast<uint8_t>(code_ & 0xFF) : 0;
    }
    // The scan code of an extended key, 0 for any other (and for Ctrl+Break).
    constexpr uint8_t scanCode() const {
        return isExtended() ? static_cast<uint8_t>(code_ & 0xFF) : 0;
    }
    // One number per key, for a switch: `case keys::kEsc.code():`.
    constexpr uint16_t code() const { return code_; }

    // The key string readKey would give for it (empty for no key).
    ByteString keyString() const;
    // Its name: "Esc", "Enter", "F2", "Shift+F5", "Up", "Ctrl+Left", "Alt+Q", "Ctrl+A",
    // "Space", a printable character itself ("a", "%"), "Scan 97h" for an extended key without
    // a name, empty for no key. The names are those that key scripts use.
    ByteString name() const;

    constexpr bool operator==(const Key& other) const { return code_ == other.code_; }
    constexpr bool operator!=(const Key& other) const { return code_ != other.code_; }
    friend bool operator==(const ByteString& keyString, const Key& key) {
        return Key(keyString) == key;
    }
    friend bool operator==(const Key& key, const ByteString& keyString) {
        return Key(keyString) == key;
    }
    friend bool operator!=(const ByteString& keyString, const Key& key) {
        return !(keyString == key);
    }
    friend bool operator!=(const Key& key, const ByteString& keyString) {
        return !(keyString == key);
    }

  private:
    static constexpr uint8_t kCharacterKind = 1;
    static constexpr uint8_t kExtendedKind = 2;
    static constexpr uint16_t characterCode(uint8_t character) {
        return character == 0 ? 0 : static_cast<uint16_t>(kCharacterKind << 8 | character);
    }
    static constexpr uint16_t extendedCode(uint8_t scanCode) {
        return static_cast<uint16_t>(kExtendedKind << 8 | scanCode);
    }
    constexpr explicit Key(uint16_t code) : code_(code) {}

    uint16_t code_;
};

namespace keys {

// Fn for n 1-12; any other n is "Illegal function call".
template <typename N, IntegerArguments<N> = 0> constexpr Key f(N n) {
    const int16_t number = narrowArgument(n, 1);
    if (number >= 1 && number <= kFunctionKeyCount) {
        return Key::extended(functionKeyScan(static_cast<uint8_t>(number)));
    }
    if (number == 11 || number == 12) {
        return Key::extended(static_cast<uint8_t>(kScanF11 + (number - 11)));
    }
    argumentIllegal(1);
}

// Alt with a letter (either case), a digit, '-' or '='; any other is "Illegal function call".
constexpr Key alt(char legend) {
    const char upper =
        legend >= 'a' && legend <= 'z' ? static_cast<char>(legend - 'a' + 'A') : legend;
    const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const uint8_t rowScans[] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i] != '\0'; ++i) {
            if (rows[row][i] == upper) {
                return Key::extended(static_cast<uint8_t>(rowScans[row] + i));
            }
        }
    }
    if (upper >= '1' && upper <= '9') {
        return Key::extended(static_cast<uint8_t>(kScanAltDigit1 + (upper - '1')));
    }
    if (upper == '0' || upper == '-' || upper == '=') {
        const uint8_t after9 = upper == '0' ? 0 : upper == '-' ? 1 : 2;
        return Key::extended(static_cast<uint8_t>(kScanAltDigit1 + 9 + after9));
    }
    argumentIllegal(1);
}

// Ctrl with a letter (either case): the control character 1-26 it types. Ctrl+M is Enter's
// character, Ctrl+I Tab's and Ctrl+H Backspace's, as on the PC.
constexpr Key ctrl(char letter) {
    if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) {
        return Key::character(static_cast<uint8_t>(letter & 0x1F));
    }
    argumentIllegal(1);
}

inline constexpr Key kEsc = Key::character(kCharEsc);
inline constexpr Key kEnter = Key::character(kCharEnter);
inline constexpr Key kTab = Key::character(kCharTab);
inline constexpr Key kBackspace = Key::character(kCharBackspace);
inline constexpr Key kSpace = Key::character(' ');
inline constexpr Key kShiftTab = Key::extended(kScanTab);
inline constexpr Key kCtrlBreak = Key::extended(static_cast<uint8_t>(kKeyCtrlBreak >> 8));

inline constexpr Key kUp = Key::extended(kScanUp);
inline constexpr Key kDown = Key::extended(kScanDown);
inline constexpr Key kLeft = Key::extended(kScanLeft);
inline constexpr Key kRight = Key::extended(kScanRight);
inline constexpr Key kHome = Key::extended(kScanHome);
inline constexpr Key kEnd = Key::extended(kScanEnd);
inline constexpr Key kPgUp = Key::extended(kScanPgUp);
inline constexpr Key kPgDn = Key::extended(kScanPgDn);
inline constexpr Key kIns = Key::extended(kScanIns);
inline constexpr Key kDel = Key::extended(kScanDel);
inline constexpr Key kCtrlLeft = Key::extended(kScanCtrlLeft);
inline constexpr Key kCtrlRight = Key::extended(kScanCtrlRight);
inline constexpr Key kCtrlHome = Key::extended(kScanCtrlHome);
inline constexpr Key kCtrlEnd = Key::extended(kScanCtrlEnd);
inline constexpr Key kCtrlPgUp = Key::extended(kScanCtrlPgUp);
inline constexpr Key kCtrlPgDn = Key::extended(kScanCtrlPgDn);

inline constexpr Key kF1 = f(1);
inline constexpr Key kF2 = f(2);
inline constexpr Key kF3 = f(3);
inline constexpr Key kF4 = f(4);
inline constexpr Key kF5 = f(5);
inline constexpr Key kF6 = f(6);
inline constexpr Key kF7 = f(7);
inline constexpr Key kF8 = f(8);
inline constexpr Key kF9 = f(9);
inline constexpr Key kF10 = f(10);
inline constexpr Key kF11 = f(11);
inline constexpr Key kF12 = f(12);

} // namespace keys

} // namespace screentools
