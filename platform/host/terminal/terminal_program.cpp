#include "terminal_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "adapter_presets.h"
#include "emulated_pc.h"
#include "ending_signals.h"
#include "exit_status.h"
#include "host_files.h"
#include "program_runner.h"
#include "stack_limit.h"
#include "terminal_front_end.h"
#include "terminal_io.h"
#include "terminal_name.h"
#include "terminal_session.h"
#include "textconsole.h"

namespace screentools {

namespace {

std::optional<AdapterConfig> chosenAdapter;
bool clearAtEnd = false;
bool refuseWithoutScreen = false;

// Home, then erase the whole screen in the terminal's own colours (the attributes are already
// reset by then).
const char kClearScreen[] = "\x1b[H\x1b[2J";

} // namespace

bool setTerminalAdapter(const char* presetName) {
    AdapterConfig adapter;
    if (!adapterPreset(presetName, adapter)) {
        return false;
    }
    chosenAdapter = adapter;
    return true;
}

void refuseTerminalWithoutScreen() {
    refuseWithoutScreen = true;
}

void clearTerminalAtProgramEnd() {
    clearAtEnd = true;
}

int runInTerminalCalling(const char* moduleName, void (*call)(void* body), void* body) {
    // Inside a running program's body: refused before the terminal is touched.
    if (programRunning()) {
        refuseNestedRun();
    }
    rlim_t stackLimit = 0;
    if (!ensureStackLimit(kStackNeeded, stackLimit)) {
        std::fprintf(stderr, "%s: the stack limit (%lu KiB) is below the %lu KiB it needs\n",
                     program_invocation_short_name, static_cast<unsigned long>(stackLimit / 1024),
                     static_cast<unsigned long>(kStackNeeded / 1024));
        return kExitFailure;
    }
    if (refuseWithoutScreen && ::isatty(STDOUT_FILENO) == 1 && terminalIsDumb()) {
        std::fprintf(stderr, "%s: a dumb terminal (TERM=%s) cannot show the screen\n",
                     program_invocation_short_name, std::getenv("TERM"));
        return 1;
    }
    TerminalOptions options = terminalOptionsFromEnvironment();
    options.printPosition = [] { return PrintPosition{consoleRow(), consoleColumn()}; };
    // The session below turns output processing off where it draws on a terminal of its own.
    options.features.newlineKeepsColumn = options.inputIsTerminal && options.outputIsTerminal;
    // A terminal without colours is a monochrome display adapter in mode 7, one with colours a
    // colour VGA, unless the program chose the adapter.
    AdapterConfig adapter;
    adapterPreset(options.depth == ColourDepth::kMonochrome ? "mda" : "vga", adapter);
    if (chosenAdapter) {
        adapter = *chosenAdapter;
    }
    EmulatedPc pc(adapter);
    pc.setInterruptLogging(false);
    const bool inputIsTerminal = options.inputIsTerminal;
    const bool outputIsTerminal = options.outputIsTerminal;
    const int inputFd = options.inputFd, outputFd = options.outputFd;
    TerminalFrontEnd frontEnd(std::move(options));
    if ((inputIsTerminal || outputIsTerminal) &&
        !terminalSessionBegin(inputFd, outputIsTerminal ? outputFd : -1, inputIsTerminal)) {
        std::perror("cannot set up the terminal");
        return kExitNoKeys;
    }
    // Without a terminal a signal still must not leave the output file's temporary file behind
    // (with one, the session puts the handlers in after the first screen).
    if (!terminalSessionRunning()) {
        endingSignalsInstall();
    }
    clearAtEnd = false;
    ProgramRunner runner(pc, frontEnd);
    const ProgramOutcome outcome = runner.run(moduleName, [call, body] { call(body); });
    terminalSessionEnd();
    endingSignalsRestore();
    if (!outcome.internalError.empty()) {
        std::fprintf(stderr, "%s: internal error: %s\n", moduleName, outcome.internalError.c_str());
        clearAtEnd = false;
    }
    int status = outcome.status;
    // Not from the background, where the terminal is the shell's.
    if (clearAtEnd && outputIsTerminal && ::tcgetpgrp(outputFd) == ::getpgrp()) {
        writeFully(outputFd, kClearScreen, sizeof kClearScreen - 1);
    }
    // Output that never arrived (a full disk, /dev/full) is a failure, whatever the program did;
    // the message names the program as the user called it, like its other messages.
    // A hang-up ends the run with its own status, whatever came before; the output that could
    // not reach the terminal is no news then.
    if (frontEnd.hungUp()) {
        return kExitHangUp;
    }
    // The screen's report of a file that failed says what failed, not which file or why: one
    // line says it once the terminal is given back.
    if (status != 0 && !frontEnd.failedFile().empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name,
                     frontEnd.failedFile().c_str(), std::strerror(frontEnd.failedFileError()));
    }
    if (frontEnd.outputError() != 0) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n",
                     program_invocation_short_name, std::strerror(frontEnd.outputError()));
        if (status == kExitSuccess) {
            status = kExitFailure;
        }
    }
    return status;
}

} // namespace screentools
