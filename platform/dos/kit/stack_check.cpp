// The stack check of a program's own functions: the kit compiles them with
// -finstrument-functions, so each calls __cyg_profile_func_enter once its frame is made. A stack
// pointer below dosStackLimit (the heap's end and the room the library's calls need below) ends
// the program with "Out of stack space" before the stack runs into the heap and its save slots.
// The link refuses a function whose frame alone would reach past that room.
#include <stdint.h>

#include "dos_machine.h"
#include "textconsole.h"

namespace {

// The fatal-error address group of the kit's runtime (as in cxx_runtime.cpp); the step names
// the check.
const uint16_t kLocationRuntime = 0x0030;
const uint16_t kStepStack = 3;

} // namespace

extern "C" void __cyg_profile_func_enter(void*, void*) {
    uint32_t stackPointer;
    asm volatile("movl %%esp, %0" : "=r"(stackPointer));
    if (stackPointer < screentools::dosStackLimit) {
        screentools::fatalError(screentools::kErrorOutOfStackSpace, kLocationRuntime, kStepStack);
    }
}

extern "C" void __cyg_profile_func_exit(void*, void*) {}
