#include "keyboard_helpers.h"

#include "pcbios.h"

namespace screentools {

namespace {

// The scan codes of Alt+1 .. Alt+0, the letter keys in keyboard order, Alt+minus and Alt+equals,
// paired position by position with the legends of those keys.
const uint8_t kAltKeyCodes[] = {
    0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81, // 1 2 3 4 5 6 7 8 9 0
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, // Q W E R T Y U I O P
    0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26,       // A S D F G H J K L
    0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32,                   // Z X C V B N M
    0x82, 0x83,                                                 // - =
};
const char kAltKeyLegends[] = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";
const uint8_t kAltKeyCount = sizeof(kAltKeyCodes);
static_assert(sizeof(kAltKeyLegends) - 1 == sizeof(kAltKeyCodes), "one legend per code");

} // namespace

int16_t ShiftKeyDown(const int16_t& bit) {
    if (bit < 0 || bit > 7) {
        return 0;
    }
    RegisterSet registers{.ax = kKeyboardShiftState};
    int16_t keyboardBios = kKeyboardInterrupt;
    callInterrupt(keyboardBios, registers, registers);
    // The mask is at most 80h, so only AL, the shift-state byte, is tested.
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    return (registers.ax & mask) != 0 ? -1 : 0;
}

ByteString AltKeyChar(const ByteString& key) {
    ByteString result = {};
    if (key.length == 0) {
        return result;
    }
    const uint8_t code = key.bytes[key.length - 1];
    for (uint8_t position = 0; position < kAltKeyCount; ++position) {
        if (kAltKeyCodes[position] == code) {
            byteStringAppendByte(result, static_cast<uint8_t>(kAltKeyLegends[position]));
            return result;
        }
    }
    return result;
}

} // namespace screentools
