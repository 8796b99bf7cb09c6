// screendemo: the text-screen toolkit at work in the terminal it is started in. Esc quits.
#include "screen_demo.h"
#include "terminal/terminal_program.h"

using namespace screentools;
using namespace screendemo;

int main() {
    return runInTerminal("SCRNDEMO", runScreenDemo);
}
