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

namespace screentools {

namespace {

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

// A description terminfo would take: none for a generic terminal (`unknown`, a line-mode
// terminal) or a hard-copy one. The library sets neither up, whatever else the entry says.
bool takenByTerminfo(const TerminfoEntry& entry) {
    return !entry.flag(kGenericType) && !entry.flag(kHardCopy);
}

// $TERM's description, read from its file once (again when TERM changes, as tests do): the
// first screen and the key tables both come from it.
struct EntryFile {
    bool read = false;
    std::string name;
    std::optional<TerminfoEntry> entry;
};

} // namespace

std::optional<TerminfoEntry> terminfoDescription(const char* name) {
    std::optional<TerminfoEntry> entry =
        plainTerminalName(name) == nullptr ? std::nullopt : TerminfoEntry::load(name);
    if (entry && !takenByTerminfo(*entry)) {
        entry.reset();
    }
    return entry;
}

const TerminfoEntry* environmentTerminfo() {
    static EntryFile file;
    const char* name = terminalNameFromEnvironment();
    const std::string wanted = name == nullptr ? "" : name;
    if (!file.read || wanted != file.name) {
        file.read = true;
        file.name = wanted;
        file.entry = terminfoDescription(name);
    }
    return file.entry ? &*file.entry : nullptr;
}

namespace {

int terminfoColours() {
    const TerminfoEntry* entry = environmentTerminfo();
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
    const TerminfoEntry* entry = environmentTerminfo();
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
