// The keyboard on the real PC. The INT 09h handler (interrupt_handlers.S) notes every byte the
// keyboard controller sends and, while the F1 trap is on, keeps F1 away from the BIOS; all
// other keys go on to the BIOS, which keeps the shift flags and the keyboard buffer. Ctrl+Break
// (INT 1Bh) and Ctrl+C (INT 23h) are only noted, and reach the console as the break key.
#include "dos_machine.h"
#include "machine.h"
#include "pc_keys.h"
#include "pcbios.h"

namespace screentools {

namespace {

struct HookedVector {
    uint8_t number;
    void (*handler)();
};

const HookedVector kHookedVectors[] = {
    {0x09, dosKeyboardHandler},
    {0x1B, dosBreakHandler},
    {0x23, dosBreakHandler},
    {0x24, dosCriticalHandler},
};
const uint8_t kHookedCount = sizeof kHookedVectors / sizeof kHookedVectors[0];

uint16_t savedVectors[kHookedCount][2];
bool hooked = false;

// Raw codes that are no key of their own: the extended-key prefixes and controller replies.
const uint8_t kPrefixE0 = 0xE0;
const uint8_t kPrefixE1 = 0xE1;
const uint8_t kReplyAck = 0xFA;
const uint8_t kReplyResend = 0xFE;

uint16_t codeSegment() {
    uint16_t segment;
    asm volatile("movw %%cs, %w0" : "=r"(segment));
    return segment;
}

void setVector(uint8_t number, uint16_t offset, uint16_t segment) {
    // Written straight into the interrupt vector table, as DOS itself does, with interrupts off
    // so that no interrupt sees half a vector.
    disableInterrupts();
    pokeWord(0, static_cast<uint16_t>(number * 4), offset);
    pokeWord(0, static_cast<uint16_t>(number * 4 + 2), segment);
    enableInterrupts();
}

void keyboardBios(RegisterSet& registers) {
    dosSoftwareInterrupt(kKeyboardInterrupt, &registers);
}

} // namespace

void dosHookVectors() {
    if (hooked) {
        return;
    }
    const uint16_t segment = codeSegment();
    for (uint8_t i = 0; i < kHookedCount; ++i) {
        const uint16_t at = static_cast<uint16_t>(kHookedVectors[i].number * 4);
        savedVectors[i][0] = peekWord(0, at);
        savedVectors[i][1] = peekWord(0, static_cast<uint16_t>(at + 2));
        // The handlers reach the old INT 09h and INT 1Bh vectors themselves.
        volatile uint16_t* const old = kHookedVectors[i].number == 0x09   ? dosOldKeyboard
                                       : kHookedVectors[i].number == 0x1B ? dosOldBreak
                                                                          : 0;
        if (old != 0) {
            old[0] = savedVectors[i][0];
            old[1] = savedVectors[i][1];
        }
    }
    hooked = true;
    for (uint8_t i = 0; i < kHookedCount; ++i) {
        setVector(kHookedVectors[i].number,
                  static_cast<uint16_t>(reinterpret_cast<uintptr_t>(kHookedVectors[i].handler)),
                  segment);
    }
}

void dosUnhookVectors() {
    if (!hooked) {
        return;
    }
    dosTrapF1 = 0;
    for (uint8_t i = 0; i < kHookedCount; ++i) {
        setVector(kHookedVectors[i].number, savedVectors[i][0], savedVectors[i][1]);
    }
    hooked = false;
}

bool dosKeyWaitNoted = false;

void machineSetF1Trap(bool enabled) {
    dosTrapF1 = enabled ? 1 : 0;
}

bool dosKeyEventWaiting() {
    return dosKeyHead != dosKeyTail;
}

bool machineTakeKeyEvent(KeyEvent& event) {
    while (dosKeyHead != dosKeyTail) {
        const uint8_t tail = dosKeyTail;
        const uint8_t raw = dosKeyRing[tail];
        dosKeyTail = static_cast<uint8_t>((tail + 1) & 31);
        if (raw == kPrefixE0 || raw == kPrefixE1 || raw == kReplyAck || raw == kReplyResend) {
            continue;
        }
        const uint8_t code = raw & 0x7F;
        event.pressed = (raw & 0x80) == 0 ? 1 : 0;
        // Make codes up to Del's are keys of the original keyboard; above that lie codes that
        // the console would mistake for shifted F1 (54h SysRq, for one), reported as 0.
        event.scanCode = code <= kScanLastPlainKey ? code : 0;
        event.character = 0;
        return true;
    }
    return false;
}

void machineBiosKeyboard(const KeyEvent&) {
    // The BIOS has had the key already, in its own INT 09h handler.
}

bool machineReadKey(uint16_t& key) {
    if (dosBreakSeen) {
        dosBreakSeen = 0;
        key = kKeyCtrlBreak;
    } else {
        RegisterSet r{.ax = kKeyboardPeek};
        keyboardBios(r);
        if ((r.flags & kZeroFlag) != 0) { // buffer empty
            return false;
        }
        r = RegisterSet{.ax = kKeyboardRead};
        keyboardBios(r);
        key = r.ax;
    }
    // A key read ends the wait for it: the trace notes the next wait once, however many presses
    // (a shift key, a trapped F1) come before its key.
    dosKeyWaitNoted = false;
    return true;
}

void machineFlushKeys() {
    for (;;) {
        RegisterSet r{.ax = kKeyboardPeek};
        keyboardBios(r);
        if ((r.flags & kZeroFlag) != 0) {
            break;
        }
        r = RegisterSet{.ax = kKeyboardRead};
        keyboardBios(r);
    }
    dosBreakSeen = 0;
}

} // namespace screentools
