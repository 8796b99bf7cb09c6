#include "terminal_capabilities.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <optional>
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

// The standard capabilities the terminal's features come from, by their number in terminfo's
// order (the library's boolnames, numnames and strnames tables).
enum BooleanCapability {
    kAutoRightMargin = 1,
    kEatNewlineGlitch = 4,
    kGenericType = 6,
    kHardCopy = 7,
    kBackColorErase = 28,
};
enum NumberCapability { kMaxColors = 13 };
enum StringCapability {
    kClearScreen = 5,
    kClrEol = 6,
    kCursorAddress = 10,
    kCursorDown = 11,
    kCursorHome = 12,
    kCursorInvisible = 13,
    kCursorNormal = 16,
    kEnterAltCharsetMode = 25,
    kEraseChars = 37,
    kExitAltCharsetMode = 38,
    kAcsChars = 146,
    kEnterAmMode = 151,
    kExitAmMode = 152,
    kEnaAcs = 155,
};

// $TERM's entry as read from its file, read once (again when TERM changes, as tests do): what
// the first screen needs comes from it without the terminfo library, and whether the library
// may be handed the file when the key tables are made.
struct EntryFile {
    bool read = false;
    std::string name;
    bool usable = true;                 // not a damaged entry (see terminfoEntryUsable)
    std::optional<TerminfoEntry> entry; // a sound one the library would take
};

const EntryFile& environmentEntryFile() {
    static EntryFile file;
    const char* name = terminalNameFromEnvironment();
    const std::string wanted = name == nullptr ? "" : name;
    if (!file.read || wanted != file.name) {
        file.read = true;
        file.name = wanted;
        file.usable = true;
        file.entry = name == nullptr ? std::nullopt : TerminfoEntry::load(name, file.usable);
        // The library takes no description of a generic terminal (one that says nothing of
        // how to move the cursor) or of a hard-copy one; neither is taken here.
        const std::optional<TerminfoEntry>& entry = file.entry;
        if (entry &&
            ((entry->flag(kGenericType) && entry->text(kCursorAddress) == nullptr &&
              entry->text(kCursorDown) == nullptr && entry->text(kCursorHome) == nullptr) ||
             entry->flag(kHardCopy))) {
            file.entry.reset();
        }
    }
    return file;
}

// The entry's capabilities, or nullptr for none the library would take.
const TerminfoEntry* environmentEntryCapabilities() {
    const EntryFile& file = environmentEntryFile();
    return file.entry ? &*file.entry : nullptr;
}

int terminfoColours() {
    const TerminfoEntry* entry = environmentEntryCapabilities();
    return entry == nullptr ? kNoEntry : entry->number(kMaxColors);
}

// A string capability without its padding ($<5>, $<2*/>), which only delays on real serial
// lines; empty when the terminal lacks it (absent, cancelled, or no such capability).
std::string text(const char* value) {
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
        // A damaged entry is not handed to the library, which might crash on it (the file was
        // checked when it was read for the first screen).
        if (name != nullptr && environmentEntryFile().usable &&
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

TerminalFeatures terminfoFeatures(const TerminfoEntry& entry) {
    TerminalFeatures features;
    features.backColourErase = entry.flag(kBackColorErase);
    features.autoMargins = entry.flag(kAutoRightMargin);
    features.eatsNewline = entry.flag(kEatNewlineGlitch);
    features.clearScreen = text(entry.text(kClearScreen));
    features.eraseToLineEnd = text(entry.text(kClrEol));
    features.eraseCharacters = text(entry.text(kEraseChars));
    features.autowrapOff = text(entry.text(kExitAmMode));
    features.autowrapOn = text(entry.text(kEnterAmMode));
    features.cursorHide = text(entry.text(kCursorInvisible));
    features.cursorShow = text(entry.text(kCursorNormal));
    features.cursorShape = text(entry.extendedText("Ss"));
    features.cursorShapeReset = text(entry.extendedText("Se"));
    features.alternateCharacters = text(entry.text(kAcsChars));
    features.enterAlternate = text(entry.text(kEnterAltCharsetMode));
    features.exitAlternate = text(entry.text(kExitAltCharsetMode));
    features.enableAlternate = text(entry.text(kEnaAcs));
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

TerminalFeatures terminalFeatures() {
    // An unknown terminal: the common xterm forms.
    const TerminfoEntry* entry = environmentEntryCapabilities();
    TerminalFeatures features = entry != nullptr ? terminfoFeatures(*entry) : TerminalFeatures();
    features.utf8 = localeTakesUtf8();
    return features;
}

ColourDepth terminalColourDepth() {
    // Only a terminal that terminfo positively describes without colours is monochrome; an
    // unknown one is taken as the common ANSI colour terminal. A dumb terminal's output is plain
    // text, where colours do not matter.
    const int colours = terminfoColours();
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
