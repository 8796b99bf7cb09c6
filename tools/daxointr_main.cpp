// The DAXO start-up intro in the terminal it is started in.
#include "intro.h"
#include "terminal/terminal_program.h"

int main() {
    return runInTerminal("DAXOINTR", daxoIntro);
}
