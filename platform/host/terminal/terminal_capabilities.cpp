#include "terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>

// term.h defines macros with common names; it stays inside this file.
#include <curses.h>
#include <term.h>

namespace screentools {

namespace {

int terminfoColours(int fd) {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0') {
        return -1;
    }
    int error = 0;
    if (setupterm(name, fd, &error) != OK) {
        return -1;
    }
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return colours;
}

} // namespace

ColourDepth terminalColourDepth(int outputFd) {
    if (terminfoColours(outputFd) < 8) {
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
