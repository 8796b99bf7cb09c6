// The console's keyboard side: the F1 trap with its pending mark, timed waits, and waiting for
// keys without busy-waiting.
#include "console_internal.h"
#include "machine.h"
#include "pc_keys.h"
#include "textconsole.h"

namespace screentools {

namespace {

bool trapEnabled = false;
bool trapPending = false;
bool trapSuspended = false;
KeyTrapRoutine trapRoutine = 0;

bool isF1(const KeyEvent& event) {
    return event.character == 0 && (event.scanCode == kScanF1 || event.scanCode == kScanShiftF1 ||
                                    event.scanCode == kScanCtrlF1 || event.scanCode == kScanAltF1);
}

uint32_t ticksForSeconds(int16_t seconds) {
    const uint32_t n = static_cast<uint32_t>(seconds);
    const uint32_t rest = n % 5;
    return 18 * n + n / 5 + ((rest == 3 || rest == 4) ? 1 : 0);
}

// One keyboard event: a trapped F1 press sets the pending mark, anything else goes to the BIOS.
// Returns whether a key went down, and whether it was a trapped F1. Inlined in both its callers,
// for the DOS build's size.
[[gnu::always_inline]] inline uint8_t serviceKeyEvent(const KeyEvent& event) {
    if (trapEnabled && isF1(event)) {
        // Taken by the console: never reaches the keyboard buffer.
        if (!event.pressed) {
            return kNoKeyDown;
        }
        trapPending = true;
        return kTrappedF1Down;
    }
    machineBiosKeyboard(event);
    return event.pressed ? kKeyDown : kNoKeyDown;
}

// The key string of a BIOS key word: an ordinary key is its one character, an extended key
// (character 0) a zero byte followed by its scan code.
ByteString keyStringOf(uint16_t keyWord) {
    ByteString key = {};
    const uint8_t character = static_cast<uint8_t>(keyWord & 0xFF);
    if (character == 0) {
        key.length = 2;
        key.bytes[0] = 0;
        key.bytes[1] = static_cast<uint8_t>(keyWord >> 8);
    } else {
        key.length = 1;
        key.bytes[0] = character;
    }
    return key;
}

} // namespace

void consoleKeyboardStart() {
    trapEnabled = false;
    trapPending = false;
    trapSuspended = false;
    trapRoutine = 0;
    machineSetF1Trap(false);
}

uint8_t consoleServiceKeyboard() {
    uint8_t wentDown = kNoKeyDown;
    KeyEvent event;
    while (machineTakeKeyEvent(event)) {
        // A trapped F1 outranks any other key going down.
        const uint8_t down = serviceKeyEvent(event);
        if (down > wentDown) {
            wentDown = down;
        }
    }
    return wentDown;
}

ByteString readKey() {
    // Events go to the BIOS one at a time, and only until a key is buffered: the events after it
    // wait, so that the shift state read for the key is the one it was pressed with (a terminal
    // reports a modifier together with its key and lets it go right after).
    for (;;) {
        uint16_t keyWord = 0;
        if (machineReadKey(keyWord)) {
            return keyStringOf(keyWord);
        }
        KeyEvent event;
        if (!machineTakeKeyEvent(event)) {
            return ByteString{};
        }
        serviceKeyEvent(event);
    }
}

ByteString waitKey() {
    for (;;) {
        const ByteString key = readKey();
        if (key.length != 0) {
            return key;
        }
        // readKey took every waiting event, so this sleeps until the next one.
        machineIdle();
    }
}

void keyTrapEnable() {
    trapEnabled = true;
    machineSetF1Trap(true);
}

void keyTrapInstall(KeyTrapRoutine routine) {
    trapRoutine = routine;
}

bool checkKeyTrap() {
    consoleServiceKeyboard();
    if (!trapEnabled || !trapPending || trapRoutine == 0 || trapSuspended) {
        return false;
    }
    trapPending = false;
    trapSuspended = true;
    machineNote(kNoteTrapRunStart, 0);
    trapRoutine();
    machineNote(kNoteTrapRunEnd, 0);
    trapSuspended = false;
    return true;
}

void sleepSeconds(int16_t seconds) {
    if (seconds < 1) {
        return;
    }
    // Keys pressed before the wait began do not end it.
    consoleServiceKeyboard();
    const uint32_t ticks = ticksForSeconds(seconds);
    machineStartCountdown(ticks);
    machineNote(kNoteWaitStart, static_cast<uint16_t>(ticks > 0xFFFF ? 0xFFFF : ticks));
    uint16_t ending = kNoKeyDown; // the wait timed out
    for (;;) {
        ending = consoleServiceKeyboard();
        if (ending != kNoKeyDown) {
            break;
        }
        if (machineCountdownExpired()) {
            break;
        }
        machineIdle();
    }
    machineStopCountdown();
    machineNote(kNoteWaitEnd, ending);
}

uint16_t consoleWaitForKey() {
    for (;;) {
        consoleServiceKeyboard();
        uint16_t key = 0;
        if (machineReadKey(key)) {
            return key;
        }
        machineIdle();
    }
}

void consoleWaitForKeyDown() {
    while (!consoleServiceKeyboard()) {
        machineIdle();
    }
}

void beep() {
    machineBeep();
}

} // namespace screentools
