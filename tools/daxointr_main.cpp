// The DAXO start-up intro in the terminal it is started in.
#include "intro.h"
#include "terminal/terminal_program.h"

using namespace screentools;
using namespace daxo;

int main() {
    return runInTerminal("DAXOINTR", daxoIntro);
}
