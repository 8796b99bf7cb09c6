// BENCHL.COM: the picker's screens with the C++ face, for the size on DOS.
#include <screentools/terminal_program.h>

#include "screens.h"

int main() {
    return screentools::runInTerminal("BENCHL", layer_cost::screensWithLayer);
}
