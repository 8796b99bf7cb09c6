// What the DOS build's own files share: the assembly routines and their state, and the start
// and stop steps of each part of the machine.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "pcbios.h"

// Assembly routines and the state the interrupt handlers share (interrupt_*.S).
extern "C" {
void dosSoftwareInterrupt(uint32_t number, screentools::RegisterSet* registers);
void dosKeyboardHandler();
void dosBreakHandler();
void dosCriticalHandler();
extern volatile uint16_t dosOldKeyboard[2];
extern volatile uint16_t dosOldBreak[2];
extern volatile uint8_t dosKeyRing[32];
extern volatile uint8_t dosKeyHead;
extern volatile uint8_t dosKeyTail;
extern volatile uint8_t dosTrapF1;
extern volatile uint8_t dosBreakSeen;
extern volatile uint8_t dosCriticalSeen;
extern volatile uint16_t dosCriticalCode;
// Ends of the program's memory image (com.ld).
extern uint8_t __bss_end[];
}

namespace screentools {

// The offset of a variable of the program in its one segment, as DOS calls take it in DX.
inline uint16_t dosAddress(const void* pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

// INT 21h with the registers given; returns true when the call set the carry flag.
bool dosCall(RegisterSet& registers);

// Interrupt vectors: hooked at start, every one put back by dosUnhookVectors (idempotent).
void dosHookVectors();
void dosUnhookVectors();

// The heap between the end of .bss and the stack.
void dosHeapStart();
// The lowest the stack pointer may be at a checked function's entry (kit/stack_check.cpp): the
// heap's end and room for the library's calls below it.
extern uint32_t dosStackLimit;

// Whether a raw keyboard event is waiting (for the idle loop).
bool dosKeyEventWaiting();
// Set once the idle loop has noted (for the trace) that it waits for a key; cleared by a press.
extern bool dosKeyWaitNoted;
// Rounds of the idle loop so far (for the trace: with the processor halted between interrupts,
// a wait goes round about once a timer tick).
extern uint16_t dosIdleRounds;

// The program's start and end (dos_program.cpp), called by each program's dosMain.
void dosStart();

// The test build's trace (dos_trace.cpp): dumps of the text page and a log of events; does
// nothing in the product.
enum DosTraceEvent : uint8_t {
    kTraceWait,
    kTraceWaitEnd,
    kTraceKeyWait,
    kTraceBeep,
    kTraceEnd,
    kTraceSnapshot, // a dump wanted by a test program
};
void dosTrace(DosTraceEvent event, uint16_t value);

} // namespace screentools
