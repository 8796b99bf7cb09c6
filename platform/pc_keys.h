// Key codes of the PC keyboard as the BIOS gives them: the scan codes of the keys the system
// names, the function-key ranges, and the key word of Ctrl+Break. A key word holds the scan code
// in its high byte and the character in its low byte; an extended key has the character 0.
#pragma once

#include <stdint.h>

namespace screentools {

const uint8_t kScanEsc = 0x01;
const uint8_t kScanBackspace = 0x0E;
const uint8_t kScanTab = 0x0F;
const uint8_t kScanEnter = 0x1C;
const uint8_t kScanSpace = 0x39;
// The shift and lock keys.
const uint8_t kScanCtrl = 0x1D;
const uint8_t kScanLeftShift = 0x2A;
const uint8_t kScanRightShift = 0x36;
const uint8_t kScanAlt = 0x38;
const uint8_t kScanCapsLock = 0x3A;
const uint8_t kScanNumLock = 0x45;
const uint8_t kScanScrollLock = 0x46;
// The cursor keys, and Ins and Del beside them.
const uint8_t kScanHome = 0x47;
const uint8_t kScanUp = 0x48;
const uint8_t kScanPgUp = 0x49;
const uint8_t kScanLeft = 0x4B;
const uint8_t kScanRight = 0x4D;
const uint8_t kScanEnd = 0x4F;
const uint8_t kScanDown = 0x50;
const uint8_t kScanPgDn = 0x51;
const uint8_t kScanIns = 0x52;
const uint8_t kScanDel = 0x53;
const uint8_t kScanCtrlLeft = 0x73;
const uint8_t kScanCtrlRight = 0x74;
const uint8_t kScanCtrlEnd = 0x75;
const uint8_t kScanCtrlPgDn = 0x76;
const uint8_t kScanCtrlHome = 0x77;
const uint8_t kScanCtrlPgUp = 0x84;
// The last code of the original keyboard's own keys (Del); the codes above are BIOS codes of
// keys held with Shift, Ctrl or Alt, and of the keys added later.
const uint8_t kScanLastPlainKey = kScanDel;
// Alt with the top row: Alt+1 to Alt+9, Alt+0, Alt+- and Alt+= are 78h-83h, in that order, for
// the keys 02h-0Dh.
const uint8_t kScanDigit1 = 0x02;
const uint8_t kScanEquals = 0x0D;
const uint8_t kScanAltDigit1 = 0x78;
const uint8_t kScanAltEquals = 0x83;

// Function keys: F1-F10 and each with Shift, Ctrl and Alt are ranges of ten codes; F11 and F12
// come later, in pairs (F11, F12, then Shift+F11, Shift+F12, ...).
const uint8_t kFunctionKeyCount = 10;
const uint8_t kScanF1 = 0x3B;
const uint8_t kScanF10 = kScanF1 + kFunctionKeyCount - 1;
const uint8_t kScanShiftF1 = 0x54;
const uint8_t kScanCtrlF1 = 0x5E;
const uint8_t kScanAltF1 = 0x68;
const uint8_t kScanAltF10 = kScanAltF1 + kFunctionKeyCount - 1;
const uint8_t kScanF11 = 0x85;
const uint8_t kScanF12 = 0x86;
const uint8_t kScanShiftF11 = 0x87;
const uint8_t kScanCtrlF11 = 0x89;
const uint8_t kScanAltF11 = 0x8B;
const uint8_t kScanAltF12 = 0x8C;
// The scan code of Fn (1-10).
constexpr uint8_t functionKeyScan(uint8_t n) {
    return static_cast<uint8_t>(kScanF1 + n - 1);
}

// Control characters: those the keys give that the console and the demo act on, and those that
// move the print position when printed.
const uint8_t kCharCtrlC = 0x03;
const uint8_t kCharBell = 0x07;
const uint8_t kCharBackspace = 0x08;
const uint8_t kCharTab = 0x09;
const uint8_t kCharLineFeed = 0x0A;
const uint8_t kCharHome = 0x0B; // printed: to row 1, column 1
const uint8_t kCharFormFeed = 0x0C;
const uint8_t kCharEnter = 0x0D;
const uint8_t kCharCtrlU = 0x15;
const uint8_t kCharEsc = 0x1B;
const uint8_t kCharCursorRight = 0x1C;
const uint8_t kCharCursorLeft = 0x1D;
const uint8_t kCharCursorUp = 0x1E;
const uint8_t kCharCursorDown = 0x1F;
const uint8_t kCharDelete = 0x7F;
// Enhanced keyboards give their separate cursor keys this character instead of 0.
const uint8_t kCharGreyKey = 0xE0;

// The key word the BIOS buffers for Ctrl+Break: scan code and character 0.
const uint16_t kKeyCtrlBreak = 0x0000;

} // namespace screentools
