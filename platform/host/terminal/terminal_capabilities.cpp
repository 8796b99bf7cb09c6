#include "terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>

#include "locale_charset.h"
#include "pc_screen.h"
#include "terminal_name.h"
#include "terminfo_entry.h"

// term.h defines macros with common names; it stays inside this file.
#include <curses.h>
#include <term.h>

namespace screentools {

namespace {

// $TERM's description, loaded at the first question and kept for the whole run, so that the
// terminfo database is read once.
TERMINAL* environmentEntry = nullptr;
bool environmentEntryTried = false;
std::string environmentEntryName;

// The number of colours the terminal's terminfo entry gives, -1 for an entry without colours;
// kNoEntry for a TERM that is missing, unknown or not a plain name.
const int kNoEntry = -100;

int terminfoColours(int fd) {
    if (!selectEnvironmentTerminfo(fd)) {
        return kNoEntry;
    }
    const int colours = tigetnum(const_cast<char*>("colors"));
    return colours < 0 ? -1 : colours;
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
    const char* name = terminalNameFromEnvironment();
    const std::string wanted = name == nullptr ? "" : name;
    if (!environmentEntryTried || wanted != environmentEntryName) {
        // The first question, or TERM has changed since (tests do that): load it.
        environmentEntryTried = true;
        environmentEntryName = wanted;
        // The caller's description, unless it is the one about to go.
        TERMINAL* callers = cur_term;
        if (environmentEntry != nullptr) {
            if (callers == environmentEntry) {
                callers = nullptr;
            }
            del_curterm(environmentEntry);
            environmentEntry = nullptr;
        }
        int error = 0;
        // A damaged entry is not handed to the library, which might crash on it.
        if (name != nullptr && terminfoEntryUsable(name) &&
            setupterm(const_cast<char*>(name), fd, &error) == OK) {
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
    features.alternateCharacters = text("acsc");
    features.enterAlternate = text("smacs");
    features.exitAlternate = text("rmacs");
    features.enableAlternate = text("enacs");
    return features;
}

bool localeTakesUtf8() {
    const char* name = characterTypeLocaleName();
    if (const std::optional<bool> named = localeNameSaysUtf8(name)) {
        return *named;
    }
    // A name without a character set: the locale's own, as setlocale(LC_CTYPE, "") would take
    // it, without changing the program's locale; one this system lacks is taken as ASCII, as
    // the C library would.
    const locale_t loaded = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (loaded == static_cast<locale_t>(0)) {
        return false;
    }
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, loaded), "UTF-8") == 0;
    ::freelocale(loaded);
    return utf8;
}

TerminalFeatures terminalFeatures(int outputFd) {
    // An unknown terminal: the common xterm forms.
    TerminalFeatures features =
        selectEnvironmentTerminfo(outputFd) ? currentTerminfoFeatures() : TerminalFeatures();
    features.utf8 = localeTakesUtf8();
    return features;
}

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
    rowCount = kScreenRows;
    columnCount = kScreenColumns;
}

} // namespace screentools
