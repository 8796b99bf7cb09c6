// A small console program for end-to-end tests of the terminal front end. It prints a few lines
// in colours and waits for a key (at most the given seconds, 30 by default), then ends.
// `console_probe fatal` ends through the fatal-error path instead; `console_probe key` waits
// for a key with no time limit; `console_probe cursor` waits at a prompt with the cursor shown.
#include <cstdlib>
#include <cstring>

#include "console_internal.h"
#include "terminal_program.h"
#include "textconsole.h"

using namespace screentools;

namespace {

const char* mode = "";
int16_t waitSeconds = 30;

void probe() {
    clearScreen();
    setColour(14, 1);
    printLine("Yellow on blue");
    setColour(10, 0);
    printLine("Light green on black");
    setColour(28, 4);
    printLine("Blinking light red on red");
    setColour(15, 0);
    printText(byteStringOf("Box \xC9\xCD\xBB \x01 \xB0\xB1\xB2\xDB"), true);
    setColour(7, 0);
    locate(25, 70);
    printText(byteStringOf("bottom-end"), false);
    locate(5, 1);
    if (std::strcmp(mode, "fatal") == 0) {
        setColour(99, 0);
    }
    printLine("Press a key");
    if (std::strcmp(mode, "key") == 0) {
        consoleWaitForKey();
    } else if (std::strcmp(mode, "cursor") == 0) {
        consoleShowCursor(false);
        consoleWaitForKey();
        consoleHideCursor();
    } else {
        sleepSeconds(waitSeconds);
    }
    printLine("Done");
    programEnd();
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] >= '0' && argv[i][0] <= '9') {
            waitSeconds = static_cast<int16_t>(std::atoi(argv[i]));
        } else {
            mode = argv[i];
        }
    }
    return runInTerminal("PROBE", probe);
}
