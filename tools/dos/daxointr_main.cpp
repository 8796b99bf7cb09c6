// DAXOINTR.COM: the intro on the real PC.
#include "dos_file_leftovers.h"
#include "dos_machine.h"
#include "intro.h"
#include "terminal_program.h"

extern "C" [[noreturn]] void dosMain() {
    screentools::dosStart();
    // A replace of the display configuration file that a reset cut short is cleaned up on every
    // run, one that writes nothing too: the application reads the file after the intro.
    screentools::dosRecoverLeftovers(daxo::kDisplayConfigFile);
    screentools::runInTerminal("DAXOINTR", daxo::daxoIntro);
}
