#include "terminal_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <unistd.h>

#include "../adapter_presets.h"
#include "../emulated_pc.h"
#include "../ending_signals.h"
#include "../host_files.h"
#include "../stack_limit.h"
#include "terminal_front_end.h"
#include "terminal_io.h"
#include "terminal_session.h"
#include "textconsole.h"

namespace screentools {

namespace {

std::optional<AdapterConfig> chosenAdapter;
bool clearAtEnd = false;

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

void clearTerminalAtProgramEnd() {
    clearAtEnd = true;
}

int runInTerminalCalling(const char* moduleName, void (*call)(void* body), void* body) {
    const StackLimitRaised stackLimit(kStackNeeded);
    if (!stackLimit.enough()) {
        std::fprintf(stderr, "%s: the stack limit (%lu KiB) is below the %lu KiB it needs\n",
                     program_invocation_short_name,
                     static_cast<unsigned long>(stackLimit.limit() / 1024),
                     static_cast<unsigned long>(kStackNeeded / 1024));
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
        return 3;
    }
    // Without a terminal a signal still must not leave the output file's temporary file behind
    // (with one, the session puts the handlers in after the first screen).
    if (!terminalSessionRunning()) {
        endingSignalsInstall();
    }
    hostMachineAttach(&pc, &frontEnd);
    clearAtEnd = false;
    int status = 0;
    try {
        consoleStart(moduleName);
        call(body);
        programEnd();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    } catch (const std::exception& failure) {
        hostFileAbandon();
        terminalSessionEnd();
        std::fprintf(stderr, "%s: internal error: %s\n", moduleName, failure.what());
        clearAtEnd = false;
        status = 70;
    }
    terminalSessionEnd();
    endingSignalsRestore();
    hostMachineAttach(nullptr, nullptr);
    // Not from the background, where the terminal is the shell's.
    if (clearAtEnd && outputIsTerminal && ::tcgetpgrp(outputFd) == ::getpgrp()) {
        writeFully(outputFd, kClearScreen, sizeof kClearScreen - 1);
    }
    // Output that never arrived (a full disk, /dev/full) is a failure, whatever the program did;
    // the message names the program as the user called it, like its other messages.
    // A hang-up ends the run with its own status, whatever came before; the output that could
    // not reach the terminal is no news then.
    if (frontEnd.hungUp()) {
        return TerminalFrontEnd::kHangUpStatus;
    }
    if (frontEnd.outputError() != 0) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n",
                     program_invocation_short_name, std::strerror(frontEnd.outputError()));
        if (status == 0) {
            status = 1;
        }
    }
    return status;
}

} // namespace screentools
