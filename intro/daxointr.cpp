#include "intro.h"

#include "textconsole.h"

void daxoIntro() {
    programEnd();
}
