#include "program_runner.h"

#include <exception>

#include "exit_status.h"
#include "host_files.h"
#include "scripted_front_end.h"
#include "textconsole.h"

namespace screentools {

ProgramRunner::ProgramRunner(EmulatedPc& pc, FrontEnd& frontEnd) : pc_(pc), frontEnd_(frontEnd) {
    hostMachineAttach(&pc_, &frontEnd_);
}

ProgramRunner::~ProgramRunner() {
    hostFileAbandon();
    hostMachineAttach(nullptr, nullptr);
}

ProgramOutcome ProgramRunner::runCalling(const char* moduleName, void (*call)(void* body),
                                         void* body, BodyReturn afterBody) {
    ProgramOutcome outcome;
    hostMachineAttach(&pc_, &frontEnd_);
    try {
        consoleStart(moduleName);
        call(body);
        if (afterBody == BodyReturn::kEndsProgram) {
            programEnd();
        }
    } catch (const ProgramExit& exit) {
        outcome.ended = true;
        outcome.status = exit.status;
    } catch (const ScriptExhausted& stop) {
        hostFileAbandon();
        outcome.waitedWithoutKeys = true;
        outcome.waitTick = stop.tick;
        outcome.status = kExitNoKeys;
    } catch (const std::exception& failure) {
        hostFileAbandon();
        outcome.internalError = failure.what();
        outcome.status = kExitInternal;
    }
    return outcome;
}

} // namespace screentools
