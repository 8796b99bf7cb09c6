// What the toolkit and the console need of the PC: software interrupts, memory (video RAM and
// the BIOS data area), I/O ports and the interrupt flag. Implemented by the emulated PC on the
// host and by the real machine in the DOS build.
#pragma once

#include <stdint.h>

#include "screentools_api.h"

namespace screentools {

// Every register 0 unless given, so that a call names only those it sets:
// RegisterSet{.ax = 0x3E00, .bx = handle}.
struct RegisterSet {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t bp = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    uint16_t flags = 0;
};

// Issues software interrupt `number` with the registers of `in` and stores every register after
// it into `out`; `in` is read whole before `out` is written, so both may be one record. A number
// outside 0-255 becomes -1 in the caller's variable and nothing else happens.
SCREENTOOLS_API void callInterrupt(int16_t& number, const RegisterSet& in, RegisterSet& out);

// Memory as segment:offset (video RAM at B000h and B800h, BIOS data area at 0040h).
SCREENTOOLS_API uint8_t peekByte(uint16_t segment, uint16_t offset);
SCREENTOOLS_API uint16_t peekWord(uint16_t segment, uint16_t offset);
SCREENTOOLS_API void pokeByte(uint16_t segment, uint16_t offset, uint8_t value);
SCREENTOOLS_API void pokeWord(uint16_t segment, uint16_t offset, uint16_t value);
// `count` words of `value` from segment:offset on, as that many pokeWord calls would write them
// (offsets wrap within the segment): a row or a screen of blanks in one call.
SCREENTOOLS_API void fillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count);

SCREENTOOLS_API uint8_t readPort(uint16_t port);
SCREENTOOLS_API void disableInterrupts();
SCREENTOOLS_API void enableInterrupts();

// The software interrupts the system calls.
const uint8_t kVideoInterrupt = 0x10;
const uint8_t kEquipmentInterrupt = 0x11;
const uint8_t kKeyboardInterrupt = 0x16;
const uint8_t kDosInterrupt = 0x21;

// The BIOS functions it asks for, each as the AX of its call: the function in AH (see
// biosFunction), AL zero unless a function takes it there.
// Video (INT 10h):
const uint16_t kVideoSetCursorShape = 0x0100;    // CX the shape
const uint16_t kVideoSetCursorPosition = 0x0200; // DX row high byte, column low byte (from 0)
const uint16_t kVideoReadCursor = 0x0300;        // answers CX the shape, DX the position
const uint16_t kVideoScrollUp = 0x0600;   // AL lines (0: the whole window), BH blank attribute,
const uint16_t kVideoScrollDown = 0x0700; // CX top left, DX bottom right
const uint16_t kVideoSetBorder = 0x0B00;  // BH 0, BL the colour
const uint16_t kVideoTeletype = 0x0E00;   // AL the character
const uint16_t kVideoReadMode = 0x0F00;   // answers AH the columns, AL the mode
// The EGA information call: BL kEgaInformation, which an adapter without an EGA BIOS leaves as
// it was (BH then the colour mode, 0 colour, 1 monochrome).
const uint16_t kVideoAlternateSelect = 0x1200;
const uint16_t kEgaInformation = 0x0010;
// The display combination call: AL kDisplayCombinationAnswered when the BIOS knows it, BL the
// code of the active display (display_combinations.h).
const uint16_t kVideoDisplayCombination = 0x1A00;
const uint8_t kDisplayCombinationAnswered = 0x1A;
// Keyboard (INT 16h); the extended keyboard's forms are the same plus kKeyboardExtended.
const uint16_t kKeyboardRead = 0x0000;       // answers AX the key word
const uint16_t kKeyboardPeek = 0x0100;       // the zero flag set when no key waits
const uint16_t kKeyboardShiftState = 0x0200; // answers AL the shift flags
const uint16_t kKeyboardExtended = 0x1000;
// The zero flag in the flags word.
const uint16_t kZeroFlag = 0x0040;

// The function in AH of a call's AX.
constexpr uint8_t biosFunction(uint16_t ax) {
    return static_cast<uint8_t>(ax >> 8);
}

// The display combination codes the system tells apart (BL of the call).
const uint8_t kDisplayMda = 0x01;
const uint8_t kDisplayCga = 0x02;
const uint8_t kDisplayEgaColour = 0x04;
const uint8_t kDisplayEgaMono = 0x05;
const uint8_t kDisplayVgaMono = 0x07;
const uint8_t kDisplayVgaColour = 0x08;
const uint8_t kDisplayMcgaDigital = 0x0A;
const uint8_t kDisplayMcgaMono = 0x0B;
const uint8_t kDisplayMcgaColour = 0x0C;

// The BIOS data area and its fields.
const uint16_t kBiosDataSegment = 0x0040;
const uint16_t kBiosEquipment = 0x0010;   // word: INT 11h's answer
const uint16_t kBiosShiftFlags = 0x0017;  // byte
const uint16_t kBiosKeyHead = 0x001A;     // word: the keyboard buffer's next key
const uint16_t kBiosKeyTail = 0x001C;     // word: where the next key goes
const uint16_t kBiosVideoMode = 0x0049;   // byte
const uint16_t kBiosColumns = 0x004A;     // word
const uint16_t kBiosCursorPos = 0x0050;   // word of page 0: column low byte, row high byte
const uint16_t kBiosCursorShape = 0x0060; // word: end line low byte, start line high byte
const uint16_t kBiosTickCount = 0x006C;   // double word
// The shift flags' bits.
const uint8_t kShiftFlagRightShift = 0x01;
const uint8_t kShiftFlagLeftShift = 0x02;
const uint8_t kShiftFlagCtrl = 0x04;
const uint8_t kShiftFlagAlt = 0x08;
const uint8_t kShiftFlagScrollLock = 0x10;
const uint8_t kShiftFlagNumLock = 0x20;
const uint8_t kShiftFlagCapsLock = 0x40;
const uint8_t kShiftFlagInsert = 0x80;
// The initial video mode bits of the equipment word: 01b and 10b colour, 11b monochrome.
const uint16_t kEquipmentVideoBits = 0x0030;
const uint16_t kEquipmentColour40 = 0x0010;
const uint16_t kEquipmentColour80 = 0x0020;
const uint16_t kEquipmentMono = 0x0030;

// Text modes and their pages.
const uint8_t kModeColourText = 3;
const uint8_t kModeMonoText = 7;
const uint16_t kColourTextSegment = 0xB800;
const uint16_t kMonoTextSegment = 0xB000;
const uint16_t kCgaStatusPort = 0x03DA;
// Its bits: a retrace under way (horizontal or vertical), and the vertical one.
const uint8_t kCgaStatusRetrace = 0x01;
const uint8_t kCgaStatusVerticalRetrace = 0x08;

// Cursor shapes: start line high byte, end line low byte; the hidden bit hides the cursor.
const uint16_t kCursorHidden = 0x2000;
const uint16_t kCursorColourLine = 0x0607;
const uint16_t kCursorColourInsert = 0x0307;
const uint16_t kCursorMonoLine = 0x0B0C;
const uint16_t kCursorMonoInsert = 0x060C;

} // namespace screentools
