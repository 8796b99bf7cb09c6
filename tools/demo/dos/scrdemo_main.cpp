// SCRDEMO.COM: the toolkit demo on a real PC, built with the DOS kit from the demo's own source.
// DOS gives no command line to parse: the demo starts at once, and Esc ends it with status 0.
#include <screentools/terminal_program.h>

#include "screen_demo.h"

int main() {
    return screentools::runInTerminal("SCRDEMO", screendemo::runScreenDemo);
}
