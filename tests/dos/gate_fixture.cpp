// Tiny DOS programs for the test of the build's gates (gates_test.sh): with GATE_FAULT set to
// one of the faults below, a program that the link or check-com.sh must refuse; without it, one
// that passes, so that each refusal is the gate's own doing.
#define GATE_DYNAMIC_INITIALIZER 1
#define GATE_UNDEFINED 2
#define GATE_WEAK_UNDEFINED 3
#define GATE_OVERSIZE 4

#if GATE_FAULT == GATE_DYNAMIC_INITIALIZER
int dynamicValue();
int initialisedAtStart = dynamicValue();
int dynamicValue() {
    return initialisedAtStart + 1;
}
#elif GATE_FAULT == GATE_UNDEFINED
extern "C" void missingRoutine();
#elif GATE_FAULT == GATE_WEAK_UNDEFINED
extern "C" void missingRoutine() __attribute__((weak));
#elif GATE_FAULT == GATE_OVERSIZE
// Larger than the limit the test links with.
const volatile char padding[5000] = {1};
#endif

extern "C" [[noreturn]] void dosMain() {
#if GATE_FAULT == GATE_UNDEFINED
    missingRoutine();
#elif GATE_FAULT == GATE_WEAK_UNDEFINED
    if (missingRoutine) {
        missingRoutine();
    }
#elif GATE_FAULT == GATE_OVERSIZE
    (void)padding[sizeof padding - 1];
#endif
    for (;;) {
    }
}
