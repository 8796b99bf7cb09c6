#include "terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>

#include "terminal_name.h"

// term.h defines macros with common names; it stays inside this file.
#include <curses.h>
#include <term.h>

namespace screentools {

namespace {

// The number of colours the terminal's terminfo entry gives, -1 for an entry without colours;
// kNoEntry for a TERM that is missing, unknown or not a plain name.
const int kNoEntry = -100;

int terminfoColours(int fd) {
    const char* name = terminalNameFromEnvironment();
    if (name == nullptr) {
        return kNoEntry;
    }
    TERMINAL* const callers = cur_term;
    int error = 0;
    if (setupterm(const_cast<char*>(name), fd, &error) != OK) {
        set_curterm(callers);
        return kNoEntry;
    }
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    set_curterm(callers);
    return colours < 0 ? -1 : colours;
}

} // namespace

ColourDepth terminalColourDepth(int outputFd) {
    // Only a terminal that terminfo positively describes without colours is monochrome; an
    // unknown one is taken as the common ANSI colour terminal. A dumb terminal's output is plain
    // text, where colours do not matter.
    const int colours = terminfoColours(outputFd);
    if (colours != kNoEntry && colours < 8 && !terminalIsDumb()) {
        return ColourDepth::kMonochrome;
    }
    const char* announced = std::getenv("COLORTERM");
    if (announced != nullptr &&
        (std::strcmp(announced, "truecolor") == 0 || std::strcmp(announced, "24bit") == 0)) {
        return ColourDepth::kTrueColour;
    }
    return ColourDepth::kAnsi16;
}

void terminalSize(int fd, int& rowCount, int& columnCount) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rowCount = size.ws_row;
        columnCount = size.ws_col;
        return;
    }
    rowCount = 25;
    columnCount = 80;
}

} // namespace screentools
