#include "program_runner.h"

#include <exception>

#include "exit_status.h"
#include "host_files.h"
#include "scripted_front_end.h"
#include "textconsole.h"

namespace screentools {

namespace {

bool running = false;

// Marks the run under way for as long as it lasts, whichever way it ends.
class RunningMark {
  public:
    RunningMark() { running = true; }
    ~RunningMark() { running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

} // namespace

bool programRunning() {
    return running;
}

void refuseNestedRun() {
    fatalError(kErrorIllegalFunctionCall, kLocationRun, kStepNestedRun);
}

ProgramRunner::ProgramRunner(EmulatedPc& pc, FrontEnd& frontEnd) : pc_(pc), frontEnd_(frontEnd) {
    // Not under a running program: its machine stays attached, and its console reports this.
    if (running) {
        refuseNestedRun();
    }
    hostMachineAttach(&pc_, &frontEnd_);
}

ProgramRunner::~ProgramRunner() {
    hostFileAbandon();
    hostMachineAttach(nullptr, nullptr);
}

ProgramOutcome ProgramRunner::runCalling(const char* moduleName, void (*call)(void* body),
                                         void* body, BodyReturn afterBody) {
    // Before this runner's machine takes the place of the running program's, whose console
    // reports the refusal.
    if (running) {
        refuseNestedRun();
    }
    ProgramOutcome outcome;
    hostMachineAttach(&pc_, &frontEnd_);
    const RunningMark mark;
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
