// The screentools demo in a web page, on a colour VGA: the same program body as the terminal's
// screendemo, built against the public headers.
#include "browser_program.h"
#include "screen_demo.h"

int main() {
    screentools::runInBrowser("SCRNDEMO", screendemo::runScreenDemo);
}
