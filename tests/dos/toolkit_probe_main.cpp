// TOOLTEST.COM: placeholder
#include "dos_machine.h"
#include "textconsole.h"
extern "C" [[noreturn]] void dosMain() {
    screentools::dosStart();
    screentools::consoleStart("TOOLTEST");
    screentools::programEnd();
}
