// The two routines of the C++ runtime that a program with virtual functions refers to without
// calling them on DOS: the deleting destructor of a class with a virtual destructor names
// operator delete, and the vtable of an abstract class names __cxa_pure_virtual. A DOS program
// has no operator new, so neither can be reached by a sound program; should one run all the
// same, it ends the program through the console with "Illegal function call".
#include <stddef.h>

#include "textconsole.h"

namespace {

// The fatal-error address group of the kit's runtime; the step names the routine.
const uint16_t kLocationRuntime = 0x0030;
const uint16_t kStepDelete = 1;
const uint16_t kStepPureVirtual = 2;

} // namespace

void operator delete(void*) noexcept {
    screentools::fatalError(screentools::kErrorIllegalFunctionCall, kLocationRuntime, kStepDelete);
}

void operator delete(void*, size_t) noexcept {
    screentools::fatalError(screentools::kErrorIllegalFunctionCall, kLocationRuntime, kStepDelete);
}

extern "C" void __cxa_pure_virtual() {
    screentools::fatalError(screentools::kErrorIllegalFunctionCall, kLocationRuntime,
                            kStepPureVirtual);
}
