// The console's keyboard side: the F1 trap with its pending mark, timed waits, and waiting for
// keys without busy-waiting.
#include "console_internal.h"
#include "machine.h"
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
        if (trapEnabled && isF1(event)) {
            // Taken by the console: never reaches the keyboard buffer.
            if (event.pressed) {
                trapPending = true;
                wentDown = kTrappedF1Down;
            }
            continue;
        }
        if (event.pressed && wentDown == kNoKeyDown) {
            wentDown = kKeyDown;
        }
        machineBiosKeyboard(event);
    }
    return wentDown;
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
