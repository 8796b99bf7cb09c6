#include "integer_arguments.h"

#include "exit_status.h"
#include "machine.h"

namespace screentools {

namespace {

ArgumentFaultRoutine faultRoutine = 0;

[[noreturn]] void argumentFault(ArgumentFault fault, uint16_t position) {
    if (faultRoutine != 0) {
        faultRoutine(fault, position);
    }
    machineExit(kExitFailure);
}

} // namespace

void setArgumentFaultRoutine(ArgumentFaultRoutine routine) {
    faultRoutine = routine;
}

void argumentOverflow(uint16_t position) {
    argumentFault(kArgumentOverflow, position);
}

void argumentIllegal(uint16_t position) {
    argumentFault(kArgumentIllegal, position);
}

} // namespace screentools
