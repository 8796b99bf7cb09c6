// Runs a console program on an emulated PC and a front end: the runner attaches the two for as
// long as it lives, starts the console, runs the program's body, catches the way it ends and
// gives that end as a value. Every program, page and in-process test runs this way; a terminal,
// a browser or a test adds only its own set-up around it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "emulated_pc.h"
#include "front_end.h"

namespace screentools {

// How a run ended.
struct ProgramOutcome {
    // The program ended through the console (its normal end or the fatal-error path).
    bool ended = false;
    // The exit status for the process: the program's when it ended, kExitNoKeys when it waited
    // without keys, kExitInternal for an internal error; -1 when the body returned and was
    // left standing.
    int status = -1;
    // It waited for a key that the scripted front end did not have, at this tick.
    bool waitedWithoutKeys = false;
    uint32_t waitTick = 0;
    // A failure of the host's code (not the program's), else empty.
    std::string internalError;
};

// What follows the body's return.
enum class BodyReturn {
    kEndsProgram,  // the console's normal end, as for a program's main
    kLeavesRunning // nothing: the machine stays as the body left it, for a test to read
};

// Whether a runner's run is under way in this process: a program runs, and another may not
// start inside it (runInTerminal, a runner made or run inside it refuse, through the running
// program's console).
bool programRunning();
// "Illegal function call" at kLocationRun:kStepNestedRun, the running program's end.
[[noreturn]] void refuseNestedRun();

class ProgramRunner {
  public:
    // Attaches the machine to the platform primitives (and again at each run, should another
    // runner have attached its own meanwhile); the runner must not outlive either.
    ProgramRunner(EmulatedPc& pc, FrontEnd& frontEnd);
    // Detaches them; an output file the run left open is abandoned, so nothing of it reaches the
    // next run.
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    // Starts the console as `moduleName` and runs `body` (anything callable without arguments,
    // called where it stands, never copied). The console is started afresh on each run.
    template <typename Body>
    ProgramOutcome run(const char* moduleName, Body&& body,
                       BodyReturn afterBody = BodyReturn::kEndsProgram) {
        static_assert(std::is_invocable_v<Body&>, "a program body is callable without arguments");
        auto call = [&body] { std::invoke(body); };
        return runCalling(
            moduleName, [](void* context) { (*static_cast<decltype(call)*>(context))(); }, &call,
            afterBody);
    }

  private:
    EmulatedPc& pc_;
    FrontEnd& frontEnd_;

    ProgramOutcome runCalling(const char* moduleName, void (*call)(void* body), void* body,
                              BodyReturn afterBody);
};

} // namespace screentools
