#include "terminal_capabilities.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <sys/ioctl.h>

#include "locale_charset.h"
#include "pc_screen.h"
#include "terminal_name.h"
#include "terminfo_entry.h"
#include "terminfo_parameters.h"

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
    kCarriageReturn = 2,
    kClearScreen = 5,
    kClrEol = 6,
    kCursorAddress = 10,
    kCursorDown = 11,
    kCursorHome = 12,
    kCursorInvisible = 13,
    kCursorLeft = 14,
    kCursorNormal = 16,
    kEnterBlinkMode = 26,
    kEnterBoldMode = 27,
    kEnterReverseMode = 34,
    kEnterUnderlineMode = 36,
    kExitAttributeMode = 39,
    kEnterAltCharsetMode = 25,
    kEraseChars = 37,
    kExitAltCharsetMode = 38,
    kParmDownCursor = 107,
    kParmLeftCursor = 111,
    kParmRightCursor = 112,
    kParmUpCursor = 114,
    kScrollForward = 129,
    kAcsChars = 146,
    kEnterAmMode = 151,
    kExitAmMode = 152,
    kEnaAcs = 155,
    kSetForeground = 302,
    kSetBackground = 303,
    kSetAForeground = 359,
    kSetABackground = 360,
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

const char kAnsiCursorAddress[] = "\x1b[%i%p1%d;%p2%dH";
// PC colour number (0-7) to the ANSI colour index.
const int kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A parameterised string that can be expanded beforehand: present, its parameters numbers, no
// state kept from one expansion to the next.
std::string expandable(const char* value) {
    const std::string capability = text(value);
    return capability.find("%s") != std::string::npos ||
                   capability.find("%l") != std::string::npos || usesStaticVariables(capability)
               ? std::string()
               : capability;
}

// Whether every colour the renderer sends is the ANSI SGR one in the entry (30-37 and 40-47,
// 90-97 for `bright`), or the entry has no colours to send.
bool coloursAreAnsi(const TerminfoEntry& entry, bool& bright) {
    const int colours = entry.number(kMaxColors);
    const std::string foreground = text(entry.text(kSetAForeground));
    const std::string background = text(entry.text(kSetABackground));
    bright = false;
    if (colours < 8) {
        return true;
    }
    for (int i = 0; i < 8; ++i) {
        const std::string digit = std::to_string(i);
        if (expandParameters(foreground, i) != "\x1b[3" + digit + "m" ||
            expandParameters(background, i) != "\x1b[4" + digit + "m") {
            return false;
        }
    }
    bright = colours >= 16;
    for (int i = 8; i < 16 && bright; ++i) {
        bright = expandParameters(foreground, i) == "\x1b[9" + std::to_string(i - 8) + "m";
    }
    return true;
}

// Whether the reset among the entry's strings is the ANSI one (SGR 0), the other attributes
// aside.
bool resetIsAnsi(const std::string& reset) {
    return reset.find("\x1b[m") != std::string::npos || reset.find("\x1b[0m") != std::string::npos;
}

// The entry's own strings for the moves and attributes, every cell, count and colour expanded;
// null where it cannot place the cursor in every cell.
std::shared_ptr<OwnControls> ownControls(const TerminfoEntry& entry) {
    const std::string address = expandable(entry.text(kCursorAddress));
    if (address.empty()) {
        return nullptr;
    }
    auto own = std::make_shared<OwnControls>();
    own->cursorAddress.reserve(OwnControls::kRows * kScreenColumns);
    for (int row = 0; row < OwnControls::kRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            std::string move = expandParameters(address, row, column);
            // The library's string, and so the terminal's, ends at a NUL.
            move.resize(std::min(move.size(), move.find('\0')));
            if (move.empty()) {
                return nullptr;
            }
            own->cursorAddress.push_back(std::move(move));
        }
    }
    const std::string erase = expandable(entry.text(kEraseChars));
    own->eraseCharacters.resize(kScreenColumns + 1);
    for (int count = 1; count <= kScreenColumns && !erase.empty(); ++count) {
        own->eraseCharacters[static_cast<size_t>(count)] = expandParameters(erase, count);
    }
    own->exitAttributes = text(entry.text(kExitAttributeMode));
    if (!own->exitAttributes.empty()) {
        // Without a way to turn them off, attributes are never turned on.
        own->bold = text(entry.text(kEnterBoldMode));
        own->underline = text(entry.text(kEnterUnderlineMode));
        own->blink = text(entry.text(kEnterBlinkMode));
        own->reverse = text(entry.text(kEnterReverseMode));
    }
    const int colours = entry.number(kMaxColors);
    if (colours >= 8 && !own->exitAttributes.empty()) {
        // The ANSI colour order (setaf, setab), else the PC's own (setf, setb).
        const std::string ansiForeground = expandable(entry.text(kSetAForeground));
        const std::string ansiBackground = expandable(entry.text(kSetABackground));
        const std::string pcForeground = expandable(entry.text(kSetForeground));
        const std::string pcBackground = expandable(entry.text(kSetBackground));
        const int bright = colours >= 16 ? 8 : 0;
        for (int colour = 0; colour < 16; ++colour) {
            const int dark = colour & 7, lift = colour >= 8 ? bright : 0;
            own->foreground[static_cast<size_t>(colour)] =
                !ansiForeground.empty() ? expandParameters(ansiForeground, kAnsiIndex[dark] + lift)
                : !pcForeground.empty() ? expandParameters(pcForeground, dark + lift)
                                        : std::string();
        }
        for (int colour = 0; colour < 8; ++colour) {
            own->background[static_cast<size_t>(colour)] =
                !ansiBackground.empty() ? expandParameters(ansiBackground, kAnsiIndex[colour])
                : !pcBackground.empty() ? expandParameters(pcBackground, colour)
                                        : std::string();
        }
    }
    return own;
}

// How the cursor moves and attributes go to the terminal: the ANSI forms where the entry's are
// those, else the entry's own strings.
void readControls(const TerminfoEntry& entry, TerminalFeatures& features) {
    const std::string reset = text(entry.text(kExitAttributeMode));
    bool bright = false;
    const bool ansi = text(entry.text(kCursorAddress)) == kAnsiCursorAddress &&
                      resetIsAnsi(reset) && coloursAreAnsi(entry, bright);
    features.carriageReturn = text(entry.text(kCarriageReturn)) == "\r";
    features.backspace = text(entry.text(kCursorLeft)) == "\b";
    features.lineFeedDown = text(entry.text(kCursorDown)) == "\n";
    if (ansi) {
        features.moveUp = text(entry.text(kParmUpCursor)) == "\x1b[%p1%dA";
        features.moveDown = text(entry.text(kParmDownCursor)) == "\x1b[%p1%dB";
        features.moveRight = text(entry.text(kParmRightCursor)) == "\x1b[%p1%dC";
        features.moveLeft = text(entry.text(kParmLeftCursor)) == "\x1b[%p1%dD";
        features.bold = text(entry.text(kEnterBoldMode)) == "\x1b[1m";
        features.underline = text(entry.text(kEnterUnderlineMode)) == "\x1b[4m";
        features.blink = text(entry.text(kEnterBlinkMode)) == "\x1b[5m";
        features.reverse = text(entry.text(kEnterReverseMode)) == "\x1b[7m";
        features.brightColours = bright;
        return;
    }
    features.own = ownControls(entry);
    features.moveUp = features.moveDown = features.moveRight = features.moveLeft = false;
    const OwnControls* own = features.own.get();
    features.bold = own != nullptr && !own->bold.empty();
    features.underline = own != nullptr && !own->underline.empty();
    features.blink = own != nullptr && !own->blink.empty();
    features.reverse = own != nullptr && !own->reverse.empty();
    features.brightColours = entry.number(kMaxColors) >= 16;
}

} // namespace

bool terminfoPlacesCursor(const TerminfoEntry& entry) {
    return text(entry.text(kCursorAddress)) == kAnsiCursorAddress || ownControls(entry) != nullptr;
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
    readControls(entry, features);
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

bool terminalCannotPlaceCursor() {
    if (terminalIsDumb()) {
        return true;
    }
    const TerminfoEntry* entry = environmentTerminfo();
    return entry != nullptr && !terminfoPlacesCursor(*entry);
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
