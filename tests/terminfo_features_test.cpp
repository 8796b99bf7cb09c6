// What the renderer learns from a terminal's terminfo description.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_name.h"
#include "terminal/terminfo_keys.h"

// term.h's macros have common names: after the project's headers.
#include <curses.h>
#include <term.h>

using namespace screentools;

namespace {

TerminalFeatures featuresOf(const char* name) {
    bool usable = true;
    const std::optional<TerminfoEntry> entry = TerminfoEntry::load(name, usable);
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

// Every compiled entry of the system's database: the files under its one-letter (or two-digit)
// folders.
std::vector<std::filesystem::path> systemEntries() {
    std::vector<std::filesystem::path> entries;
    for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code error;
        for (const auto& letter : std::filesystem::directory_iterator(directory, error)) {
            if (!letter.is_directory() || letter.path().filename().string().size() > 2) {
                continue;
            }
            for (const auto& file : std::filesystem::directory_iterator(letter.path(), error)) {
                if (file.is_regular_file() && !file.is_symlink()) {
                    entries.push_back(file.path());
                }
            }
        }
    }
    return entries;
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

// The capabilities are read from the entry's bytes as the library reads them: for every entry
// of the system's database, the same features, colours and key strings as the library gives,
// standard and extended capabilities alike, and the same entries refused (generic and
// hard-copy terminals).
TEST(TerminfoFeatures, AreWhatTheLibraryReadsForEveryEntryOfTheSystem) {
    const std::vector<std::filesystem::path> entries = systemEntries();
    ASSERT_GT(entries.size(), 20u) << "the system's terminfo database is missing";
    int compared = 0;
    for (const std::filesystem::path& file : entries) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::optional<TerminfoEntry> entry = TerminfoEntry::of(bytes);
        ASSERT_TRUE(entry.has_value()) << "a sound entry of the system refused";
        // The library reads the same file: its directory comes first.
        const std::string directory = file.parent_path().parent_path().string();
        const char* const before = std::getenv("TERMINFO");
        const std::string saved = before == nullptr ? "" : before;
        ::setenv("TERMINFO", directory.c_str(), 1);
        TERMINAL* const callers = cur_term;
        int error = 0;
        const std::string name = file.filename().string();
        const bool taken = setupterm(name.c_str(), -1, &error) == OK;
        if (plainTerminalName(name.c_str()) != nullptr) {
            EXPECT_EQ(terminfoDescription(name.c_str()).has_value(), taken);
        }
        if (before == nullptr) {
            ::unsetenv("TERMINFO");
        } else {
            ::setenv("TERMINFO", saved.c_str(), 1);
        }
        if (!taken) {
            set_curterm(callers);
            continue;
        }
        TERMINAL* const loaded = cur_term;
        const TerminalFeatures ours = terminfoFeatures(*entry);
        EXPECT_EQ(ours.backColourErase, tigetflag("bce") > 0);
        EXPECT_EQ(ours.autoMargins, tigetflag("am") > 0);
        EXPECT_EQ(ours.eatsNewline, tigetflag("xenl") > 0);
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
            // Padding aside, which ours leaves out.
            std::string library = libraryText(string.name);
            for (size_t at; (at = library.find("$<")) != std::string::npos;) {
                library.erase(at, library.find('>', at) - at + 1);
            }
            EXPECT_EQ(string.ours, library) << string.name;
        }
        EXPECT_EQ(entry->number(13), tigetnum("colors") < 0 ? -1 : tigetnum("colors"));
        for (const std::string& key : keyCapabilityNames()) {
            EXPECT_EQ(terminfoKeyString(*entry, key.c_str()), libraryText(key.c_str())) << key;
        }
        set_curterm(callers);
        del_curterm(loaded);
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

} // namespace
