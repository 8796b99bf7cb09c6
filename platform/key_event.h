// One keyboard event as the keyboard controller reports it: what the machine hands the console,
// and what the emulated PC's front ends and scripts make of terminal input.
#pragma once

#include <stdint.h>

namespace screentools {

// On DOS the events are the raw bytes the controller sends, noted by the program's INT 09h
// handler before the BIOS sees them: `scanCode` is the raw make code (F1 is 3Bh in every shift
// state; codes above 53h, which the console could take for a shifted F1, are reported as 0)
// and `character` is always 0, since the BIOS makes the character only afterwards.
struct KeyEvent {
    uint8_t pressed;   // 1 for a key going down (or repeating), 0 for a release
    uint8_t scanCode;  // PC scan code of the key (extended codes for F-keys with modifiers)
    uint8_t character; // the character the BIOS would buffer, 0 for an extended key
};

} // namespace screentools
