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

// Well-known places of the PC.
const uint16_t kBiosDataSegment = 0x0040;
const uint16_t kBiosVideoMode = 0x0049;   // byte
const uint16_t kBiosColumns = 0x004A;     // word
const uint16_t kBiosCursorPos = 0x0050;   // word of page 0: column low byte, row high byte
const uint16_t kBiosCursorShape = 0x0060; // word: end line low byte, start line high byte
const uint16_t kBiosShiftFlags = 0x0017;  // byte
const uint16_t kBiosTickCount = 0x006C;   // double word
const uint16_t kColourTextSegment = 0xB800;
const uint16_t kMonoTextSegment = 0xB000;
const uint16_t kCgaStatusPort = 0x03DA;

} // namespace screentools
