// The program's start and end on DOS, standard output through the DOS handles, the check for
// redirection, and the heap between the end of .bss and the stack.
#include "dos_functions.h"
#include "dos_heap.h"
#include "dos_machine.h"
#include "machine.h"

namespace screentools {

namespace {

const uint16_t kStandardInput = 0;
const uint16_t kStandardOutput = 1;
const uint16_t kIsDevice = 0x80;
const uint16_t kIsConsoleInput = 0x01;
const uint16_t kIsConsoleOutput = 0x02;

// Whether a handle is the console device itself (INT 21h AX=4400h, device information).
bool handleIsConsole(uint16_t handle, uint16_t consoleBit) {
    RegisterSet r{.ax = kDosDeviceInformation, .bx = handle};
    if (dosCall(r)) {
        return false;
    }
    return (r.dx & kIsDevice) != 0 && (r.dx & consoleBit) != 0;
}

} // namespace

extern "C" uint8_t dosStackReserve[]; // com.ld: bytes kept for the stack

// The stack below the limit is kept for the library's calls from the lowest checked function,
// the console's fatal-error path and the interrupt handlers: the deepest of them takes under
// 3 KiB.
const uint32_t kStackKeptBelowChecks = 3072;
uint32_t dosStackLimit = 0;

void dosHeapStart() {
    uint32_t stackPointer;
    asm volatile("movl %%esp, %0" : "=r"(stackPointer));
    const uint32_t start = reinterpret_cast<uintptr_t>(__bss_end);
    const uint32_t reserve = reinterpret_cast<uintptr_t>(dosStackReserve);
    const uint32_t end = stackPointer > start + reserve ? stackPointer - reserve : start;
    heapInit(__bss_end, static_cast<uint16_t>(end - start));
    dosStackLimit = end + kStackKeptBelowChecks;
}

void dosStart() {
    dosHeapStart();
    dosHookVectors();
}

void machineWriteStandardOutput(const uint8_t* bytes, uint16_t length) {
    RegisterSet r{
        .ax = kDosWriteHandle, .bx = kStandardOutput, .cx = length, .dx = dosAddress(bytes)};
    dosCall(r);
}

bool machineRedirected() {
    return !handleIsConsole(kStandardInput, kIsConsoleInput) ||
           !handleIsConsole(kStandardOutput, kIsConsoleOutput);
}

void* machineAllocate(uint16_t bytes) {
    return heapAllocate(bytes);
}

void machineRelease(void* block) {
    heapRelease(block);
}

void machineNote(MachineNote note, uint16_t value) {
    if (note == kNoteWaitStart) {
        dosTrace(kTraceWait, value);
    } else if (note == kNoteWaitEnd) {
        dosTrace(kTraceWaitEnd, value);
    }
}

void machineExit(int16_t status) {
    machineFileAbandon();
    dosTrace(kTraceEnd, static_cast<uint16_t>(status));
    dosUnhookVectors();
    RegisterSet r{.ax = static_cast<uint16_t>(kDosExit | (status & 0xFF))};
    dosCall(r);
    for (;;) {
    }
}

} // namespace screentools
