#include "terminal_program.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "../emulated_pc.h"
#include "../host_files.h"
#include "terminal_front_end.h"
#include "terminal_session.h"
#include "textconsole.h"

namespace screentools {

int runInTerminal(const char* moduleName, void (*body)()) {
    TerminalOptions options = terminalOptionsFromEnvironment();
    // A terminal without colours is a monochrome display adapter in mode 7, one with colours a
    // colour VGA.
    AdapterConfig adapter;
    adapterPreset(options.depth == ColourDepth::kMonochrome ? "mda" : "vga", adapter);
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
    hostMachineAttach(&pc, &frontEnd);
    int status = 0;
    try {
        consoleStart(moduleName);
        body();
        programEnd();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    } catch (const std::exception& failure) {
        hostFileAbandon();
        terminalSessionEnd();
        std::fprintf(stderr, "%s: internal error: %s\n", moduleName, failure.what());
        status = 70;
    }
    terminalSessionEnd();
    hostMachineAttach(nullptr, nullptr);
    // Output that never arrived (a full disk, /dev/full) is a failure, whatever the program did.
    if (frontEnd.outputError() != 0) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", moduleName,
                     std::strerror(frontEnd.outputError()));
        if (status == 0) {
            status = 1;
        }
    }
    return status;
}

} // namespace screentools
