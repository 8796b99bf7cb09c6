// DAXOINTR.COM: the intro on the real PC.
#include "dos_machine.h"
#include "intro.h"
#include "textconsole.h"

extern "C" [[noreturn]] void dosMain() {
    screentools::dosStart();
    screentools::consoleStart("DAXOINTR");
    daxo::daxoIntro();
}
