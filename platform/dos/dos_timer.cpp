// Timer and idle on the real PC: waits counted in BIOS timer ticks (0040:006Ch, 18.2 a second,
// back to 0 at midnight), and an idle step that halts the processor until the next interrupt
// (a timer tick or a key), after offering the time slice to a multitasker.
#include "dos_functions.h"
#include "dos_machine.h"
#include "dos_ticks.h"
#include "machine.h"
#include "pc_keys.h"
#include "pcbios.h"

namespace screentools {

namespace {

bool countdownRunning = false;
uint32_t countdownStart = 0;
uint32_t countdownLength = 0;

uint32_t tickCount() {
    // One 32-bit read: the timer interrupt cannot come between its halves.
    uint32_t ticks;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%k2), %0"
                 : "=r"(ticks)
                 : "r"(kBiosDataSegment), "r"(static_cast<uint32_t>(kBiosTickCount))
                 : "memory");
    return ticks;
}

uint32_t ticksSinceStart() {
    return dosTicksBetween(countdownStart, tickCount());
}

// INT 2Fh AX=1680h: a multitasker (Windows, OS/2, some DOS extenders) takes the rest of the
// time slice and answers AL = 0; plain DOS leaves AL at 80h.
bool releaseTimeSlice() {
    RegisterSet r{.ax = kMultiplexReleaseTimeSlice};
    dosSoftwareInterrupt(kMultiplexInterrupt, &r);
    return (r.ax & 0xFF) == 0;
}

} // namespace

void machineStartCountdown(uint32_t ticks) {
    countdownStart = tickCount();
    countdownLength = ticks;
    countdownRunning = true;
}

bool machineCountdownExpired() {
    return !countdownRunning || ticksSinceStart() >= countdownLength;
}

void machineStopCountdown() {
    countdownRunning = false;
}

uint16_t dosIdleRounds = 0;

void machineIdle() {
    ++dosIdleRounds;
    if (dosKeyEventWaiting()) {
        return;
    }
    if (!countdownRunning && !dosKeyWaitNoted) {
        // Waiting for a key, with nothing else to end the wait.
        dosKeyWaitNoted = true;
        dosTrace(kTraceKeyWait, 0);
    }
    if (releaseTimeSlice()) {
        return;
    }
    // STI takes effect after the next instruction, so no interrupt slips in between the check
    // and HLT: an event that came before the check is seen, one after it ends the halt.
    asm volatile("cli" ::: "memory");
    if (!dosKeyEventWaiting()) {
        asm volatile("sti\n\thlt" ::: "memory");
    }
    asm volatile("sti" ::: "memory");
}

void machineBeep() {
    // The BIOS teletype sounds the bell for character 7 and neither prints nor moves the cursor.
    RegisterSet r{.ax = kVideoTeletype + kCharBell};
    dosSoftwareInterrupt(kVideoInterrupt, &r);
    dosTrace(kTraceBeep, 0);
}

} // namespace screentools
