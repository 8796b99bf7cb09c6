// What the renderer learns from a terminal's terminfo description.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/damaged_terminfo.h"
#include "support/scratch_directory.h"
#include "support/terminfo_database.h"
#include "terminal_capabilities.h"
#include "terminal_name.h"
#include "terminfo_keys.h"

// term.h's macros have common names: after the project's headers.
#include <curses.h>
#include <term.h>

using namespace screentools;

namespace {

TerminalFeatures featuresOf(const char* name) {
    const std::optional<TerminfoEntry> entry = TerminfoEntry::load(name);
    if (!entry) {
        ADD_FAILURE() << "no terminfo entry of " << name;
        return {};
    }
    return terminfoFeatures(*entry);
}

// A capability as the terminfo library gives it: its string, or empty.
std::string libraryText(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

TEST(TerminfoFeatures, AreReadAsTheDescriptionSays) {
    const TerminalFeatures xterm = featuresOf("xterm-256color");
    EXPECT_TRUE(xterm.backColourErase);
    EXPECT_EQ(xterm.clearScreen, "\x1b[H\x1b[2J");
    EXPECT_EQ(xterm.eraseToLineEnd, "\x1b[K");
    EXPECT_EQ(withParameter(xterm.eraseCharacters, 7), "\x1b[7X");
    EXPECT_EQ(xterm.autowrapOff, "\x1b[?7l");
    EXPECT_EQ(xterm.cursorHide, "\x1b[?25l");
    EXPECT_EQ(withParameter(xterm.cursorShape, 3), "\x1b[3 q");

    // vt100: padding ($<50>) is not sent; no cursor visibility, shape or cell erase.
    const TerminalFeatures vt100 = featuresOf("vt100");
    EXPECT_FALSE(vt100.backColourErase);
    EXPECT_EQ(vt100.clearScreen, "\x1b[H\x1b[J");
    EXPECT_EQ(vt100.eraseToLineEnd, "\x1b[K");
    EXPECT_EQ(vt100.eraseCharacters, "");
    EXPECT_EQ(vt100.cursorHide, "");
    EXPECT_EQ(vt100.cursorShow, "");
    EXPECT_EQ(vt100.cursorShape, "");
    EXPECT_EQ(terminalRestoreBytes(vt100, 2, 1), "\x18\x1b[0m\x1b[?7h\x1b[2;1H");

    // adm3a is no ANSI terminal: its own cursor address (ESC =, row and column plus 32), and
    // neither reverse nor blink, which it lacks.
    const TerminalFeatures adm3a = featuresOf("adm3a");
    ASSERT_NE(adm3a.own, nullptr);
    EXPECT_EQ(adm3a.own->cursorAddress[9 * 80 + 31], "\x1b=)?");
    EXPECT_FALSE(adm3a.reverse);
    EXPECT_FALSE(adm3a.blink);
    EXPECT_EQ(xterm.own, nullptr);
    EXPECT_TRUE(vt100.reverse && vt100.blink && vt100.bold && vt100.underline);

    // screen: autowrap cannot be turned off.
    const TerminalFeatures screen = featuresOf("screen");
    EXPECT_EQ(screen.autowrapOff, "");
    EXPECT_TRUE(screen.autoMargins);
    EXPECT_TRUE(screen.eatsNewline);
}

} // namespace

namespace {

// The key capabilities the key tables ask for: the function keys, the cursor and editing keys
// with their Shift and Ctrl forms (standard and extended), Shift+Tab.
std::vector<std::string> keyCapabilityNames() {
    std::vector<std::string> names = {"kcbt"};
    for (int key = 0; key <= 63; ++key) {
        names.push_back("kf" + std::to_string(key));
    }
    for (const char* plain :
         {"kcub1", "kcuf1", "kcuu1", "kcud1", "khome", "kend", "kich1", "kdch1", "kpp", "knp"}) {
        names.push_back(plain);
    }
    for (const char* modified :
         {"kLFT", "kRIT", "kUP", "kDN", "kHOM", "kEND", "kIC", "kDC", "kPRV", "kNXT"}) {
        names.push_back(modified);
        names.push_back(std::string(modified) + "5");
    }
    return names;
}

// A capability as the library gives it, padding aside (which ours leaves out).
std::string libraryTextWithoutPadding(const char* name) {
    std::string library = libraryText(name);
    for (size_t at; (at = library.find("$<")) != std::string::npos;) {
        library.erase(at, library.find('>', at) - at + 1);
    }
    return library;
}

// Compares what ours reads of one entry with what the library reads, capability by capability;
// answers how many were compared.
int compareWithLibrary(const char* name, const TerminfoEntry& entry) {
    const TerminalFeatures ours = terminfoFeatures(entry);
    EXPECT_EQ(ours.backColourErase, tigetflag("bce") > 0);
    EXPECT_EQ(ours.autoMargins, tigetflag("am") > 0);
    EXPECT_EQ(ours.eatsNewline, tigetflag("xenl") > 0);
    int compared = 3;
    const struct {
        const std::string& ours;
        const char* name;
    } strings[] = {
        {ours.clearScreen, "clear"},     {ours.eraseToLineEnd, "el"},
        {ours.eraseCharacters, "ech"},   {ours.autowrapOff, "rmam"},
        {ours.autowrapOn, "smam"},       {ours.cursorHide, "civis"},
        {ours.cursorShow, "cnorm"},      {ours.cursorShape, "Ss"},
        {ours.cursorShapeReset, "Se"},   {ours.alternateCharacters, "acsc"},
        {ours.enterAlternate, "smacs"},  {ours.exitAlternate, "rmacs"},
        {ours.enableAlternate, "enacs"},
    };
    for (const auto& string : strings) {
        EXPECT_EQ(string.ours, libraryTextWithoutPadding(string.name)) << string.name;
        ++compared;
    }
    const int colours = tigetnum("colors");
    EXPECT_EQ(entry.number(13), colours < 0 ? -1 : colours);
    // The adapter: monochrome exactly where the library's entry has fewer than 8 colours (a
    // dumb terminal's output is plain text, colours aside).
    ::setenv("TERM", name, 1);
    const bool monochrome = colours < 8 && std::strcmp(name, "dumb") != 0;
    EXPECT_EQ(terminalColourDepth() == ColourDepth::kMonochrome, monochrome);
    compared += 2;
    for (const std::string& key : keyCapabilityNames()) {
        EXPECT_EQ(terminfoKeyString(entry, key.c_str()), libraryText(key.c_str())) << key;
        ++compared;
    }
    return compared;
}

// The capabilities are read from the entry's bytes as the library reads them: for every entry
// of the database, found by its name where the library finds it, the same features, colours and
// key strings as the library gives, standard and extended capabilities alike, and the same
// entries refused (generic and hard-copy terminals, which the library does not set up).
TEST(TerminfoFeatures, AreWhatTheLibraryReadsForEveryEntryOfTheDatabase) {
    const std::set<std::string> names = terminfoDatabaseNames();
    ASSERT_GT(names.size(), 20u) << "the terminfo database is missing";
    const char* const term = std::getenv("TERM");
    const std::string savedTerm = term == nullptr ? "" : term;
    ::unsetenv("COLORTERM");
    TERMINAL* const callers = cur_term;
    int entries = 0, refused = 0, capabilities = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        int error = 0;
        const bool taken = setupterm(name.c_str(), -1, &error) == OK;
        TERMINAL* const loaded = cur_term;
        const std::optional<TerminfoEntry> entry = terminfoDescription(name.c_str());
        if (plainTerminalName(name.c_str()) != nullptr) {
            EXPECT_EQ(entry.has_value(), taken);
        }
        if (taken && entry) {
            capabilities += compareWithLibrary(name.c_str(), *entry);
            ++entries;
        } else {
            refused += taken ? 0 : 1;
        }
        set_curterm(callers);
        if (loaded != callers) {
            del_curterm(loaded);
        }
    }
    term == nullptr ? ::unsetenv("TERM") : ::setenv("TERM", savedTerm.c_str(), 1);
    std::printf("compared with the library: %d entries of %zu names, %d capabilities; %d refused "
                "by both\n",
                entries, names.size(), capabilities, refused);
    EXPECT_GT(entries, 20);
}

// A file of the name in one of the user's places that is no entry the library reads (damaged,
// empty, too long, a directory, a device) is passed over: the search goes on to the system's
// entry, here vt100's, which has no colours. An entry followed by more bytes than an entry may
// have is read as the entry, as the library reads it.
TEST(TerminfoFeatures, TheSearchGoesOnPastAFileThatIsNoEntry) {
    const std::string vt100 = systemEntry("vt100"), xterm = systemEntry("xterm-256color");
    ASSERT_FALSE(vt100.empty());
    ASSERT_FALSE(xterm.empty());
    std::string pastTable = vt100;
    const EntryLayout layout = layoutOf(vt100);
    setShortAt(pastTable, layout.stringOffsetsAt, layout.tableSize);
    std::string noise(40000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>(i * 7919 % 251);
    }
    enum Kind { kFile, kDirectory, kDevice };
    const struct {
        const char* what;
        Kind kind;
        std::string bytes;
        int colours; // of the entry the search ends at
    } files[] = {
        {"a string offset past the table", kFile, pastTable, -1},
        {"cut short", kFile, xterm.substr(0, 100), -1},
        {"empty", kFile, "", -1},
        {"too long to be an entry", kFile, noise, -1},
        {"a directory", kDirectory, "", -1},
        {"a device", kDevice, "", -1},
        {"an entry with more bytes after it", kFile, xterm + std::string(40000, '\0'), 256},
    };
    const char* const home = std::getenv("HOME");
    const std::string savedHome = home == nullptr ? "" : home;
    TERMINAL* const callers = cur_term;
    for (const char* place : {"TERMINFO", "HOME", "TERMINFO_DIRS"}) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(place) + ": " + file.what);
            ScratchDirectory scratch;
            const std::string directory =
                scratch.path() + (std::strcmp(place, "HOME") == 0 ? "/.terminfo" : "/terminfo");
            placeEntry(directory, "vt100", file.bytes);
            const std::string path = directory + "/v/vt100";
            if (file.kind != kFile) {
                ::unlink(path.c_str());
            }
            if (file.kind == kDirectory) {
                ::mkdir(path.c_str(), 0755);
            } else if (file.kind == kDevice) {
                ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
            }
            ::unsetenv("TERMINFO");
            ::unsetenv("TERMINFO_DIRS");
            ::setenv("HOME", "/nowhere", 1);
            ::setenv(place,
                     std::strcmp(place, "HOME") == 0 ? scratch.path().c_str() : directory.c_str(),
                     1);
            const std::optional<TerminfoEntry> ours = terminfoDescription("vt100");
            int error = 0;
            ASSERT_EQ(setupterm("vt100", -1, &error), OK);
            const int library = tigetnum("colors");
            del_curterm(cur_term);
            set_curterm(callers);
            ASSERT_TRUE(ours.has_value());
            EXPECT_EQ(ours->number(13), library);
            EXPECT_EQ(library, file.colours);
        }
    }
    ::unsetenv("TERMINFO");
    ::unsetenv("TERMINFO_DIRS");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
