// The start of a program built with the kit: the machine is set up (heap, interrupt vectors),
// then the program's own main runs, as it does natively. main normally ends through the console
// (runInTerminal ends with programEnd); should it return, its value is the exit status.
#include "dos_machine.h"
#include "machine.h"

// The program's main by its symbol, since C++ does not let a program call main. DOS passes no
// arguments to it: argc is 0 and argv holds only the closing null pointer.
extern "C" int dosProgramMain(int argc, char** argv) asm("main");

extern "C" [[noreturn]] void dosMain() {
    screentools::dosStart();
    char* noArguments[] = {nullptr};
    const int status = dosProgramMain(0, noArguments);
    screentools::machineExit(static_cast<int16_t>(status & 0xFF));
}
