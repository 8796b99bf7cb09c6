#include "terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>

// term.h defines macros with common names; it stays inside this file.
#include <curses.h>
#include <term.h>

namespace screentools {

namespace {

// $TERM's description, loaded at the first question and kept for the whole run, so that the
// terminfo database is read once.
TERMINAL* environmentEntry = nullptr;
bool environmentEntryTried = false;

int terminfoColours(int fd) {
    if (!selectEnvironmentTerminfo(fd)) {
        return -1;
    }
    return tigetnum(const_cast<char*>("colors"));
}

bool flag(const char* name) {
    return tigetflag(const_cast<char*>(name)) > 0;
}

// A string capability without its padding ($<5>, $<2*/>), which only delays on real serial
// lines; empty when the terminal lacks it.
std::string text(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string result;
    for (const char* c = value; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* close = std::strchr(c, '>');
            if (close != nullptr) {
                c = close;
                continue;
            }
        }
        result += *c;
    }
    return result;
}

} // namespace

bool selectEnvironmentTerminfo(int fd) {
    if (!environmentEntryTried) {
        environmentEntryTried = true;
        const char* name = std::getenv("TERM");
        if (name == nullptr || *name == '\0') {
            return false;
        }
        TERMINAL* const callers = cur_term;
        int error = 0;
        if (setupterm(name, fd, &error) == OK) {
            environmentEntry = cur_term;
        }
        set_curterm(callers);
    }
    if (environmentEntry == nullptr) {
        return false;
    }
    set_curterm(environmentEntry);
    return true;
}

TerminalFeatures currentTerminfoFeatures() {
    TerminalFeatures features;
    features.backColourErase = flag("bce");
    features.autoMargins = flag("am");
    features.eatsNewline = flag("xenl");
    features.clearScreen = text("clear");
    features.eraseToLineEnd = text("el");
    features.eraseCharacters = text("ech");
    features.autowrapOff = text("rmam");
    features.autowrapOn = text("smam");
    features.cursorHide = text("civis");
    features.cursorShow = text("cnorm");
    features.cursorShape = text("Ss");
    features.cursorShapeReset = text("Se");
    return features;
}

TerminalFeatures terminalFeatures(int outputFd) {
    if (!selectEnvironmentTerminfo(outputFd)) {
        return TerminalFeatures(); // an unknown terminal: the common xterm forms
    }
    return currentTerminfoFeatures();
}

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
