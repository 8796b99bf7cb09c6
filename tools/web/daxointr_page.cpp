// The DAXO start-up intro in a web page, on a colour VGA.
#include "browser_program.h"
#include "intro.h"

int main() {
    screentools::runInBrowser("DAXOINTR", daxo::daxoIntro);
}
