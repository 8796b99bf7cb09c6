// BENCHR.COM: the picker's screens with the routines alone, for the size on DOS.
#include <screentools/terminal_program.h>

#include "screens.h"

int main() {
    return screentools::runInTerminal("BENCHR", layer_cost::screensWithRoutines);
}
