// What the terminal type (TERM) decides: the emulated adapter (monochrome only for a terminal
// that terminfo describes without colours), whether escape sequences are written at all (not for
// a dumb terminal), and which TERM values are used at all (plain terminal names only).
#include <gtest/gtest.h>

#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "front_end.h"
#include "screen_renderer.h"
#include "support/damaged_terminfo.h"
#include "support/environment_kept.h"
#include "support/scratch_directory.h"
#include "terminal_capabilities.h"
#include "terminal_name.h"
#include "terminal_program.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// TERM for one case; null: unset.
void setTerm(const char* value) {
    if (value == nullptr) {
        unsetenv("TERM");
    } else {
        setenv("TERM", value, 1);
    }
}

const std::string kLongName(5000, 'x');

struct TermCase {
    const char* term;
    ColourDepth depth;
};

TEST(TerminalType, OnlyATerminalWithoutColoursIsMonochrome) {
    const EnvironmentKept kept({"TERM", "COLORTERM"});
    unsetenv("COLORTERM");
    const TermCase cases[] = {
        {"vt100", ColourDepth::kMonochrome},
        {"vt220", ColourDepth::kMonochrome},
        {"xterm-256color", ColourDepth::kAnsi16},
        {"linux", ColourDepth::kAnsi16},
        {nullptr, ColourDepth::kAnsi16},
        {"", ColourDepth::kAnsi16},
        {"no-such-terminal-here", ColourDepth::kAnsi16},
        {"../../etc/passwd", ColourDepth::kAnsi16},
        {"/usr/share/terminfo/v/vt100", ColourDepth::kAnsi16},
        {kLongName.c_str(), ColourDepth::kAnsi16},
        {"dumb", ColourDepth::kAnsi16},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.term == nullptr ? "(unset)" : std::string(c.term).substr(0, 40));
        setTerm(c.term);
        EXPECT_EQ(terminalColourDepth(), c.depth);
    }
    setenv("COLORTERM", "truecolor", 1);
    setTerm("no-such-terminal-here");
    EXPECT_EQ(terminalColourDepth(), ColourDepth::kTrueColour);
    unsetenv("COLORTERM");
}

TEST(TerminalType, OnlyPlainTerminalNamesAreUsed) {
    const std::string longest(255, 'a'), tooLong(256, 'a');
    for (const char* plain : {"xterm", "xterm-256color", "screen.xterm-256color", "vt100",
                              "xterm+256color", "rxvt_unicode", longest.c_str()}) {
        EXPECT_EQ(plainTerminalName(plain), plain) << plain;
    }
    for (const char* refused :
         {"", "../../etc/passwd", "/etc/passwd", "x/../y", ".hidden", "-xterm", "xterm color",
          "xterm\n", "tab\tname", "\xC3\xA9t\xC3\xA9", tooLong.c_str(), kLongName.c_str()}) {
        EXPECT_EQ(plainTerminalName(refused), nullptr) << refused;
    }
    EXPECT_EQ(plainTerminalName(nullptr), nullptr);
}

// Runs `body` as a program in a pseudo-terminal with this TERM; returns all it wrote and sets
// `status` to its exit status.
std::string runWithTerm(const char* term, void (*body)(), int& status) {
    int master = -1;
    winsize size = {25, 80, 0, 0};
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setTerm(term);
        unsetenv("COLORTERM");
        _exit(runInTerminal("TEST", body));
    }
    std::string output;
    for (;;) {
        pollfd ready = {master, POLLIN, 0};
        if (::poll(&ready, 1, 5000) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        output.append(buffer, static_cast<size_t>(count));
    }
    ::close(master);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

void showAdapter() {
    clearScreen();
    printLine(hostPc().monochrome() ? "adapter: monochrome" : "adapter: colour");
    programEnd();
}

TEST(TerminalType, TheAdapterInAPseudoTerminalForEachTerm) {
    const struct {
        const char* term;
        const char* adapter;
    } cases[] = {
        {"vt100", "adapter: monochrome"},
        {"xterm-256color", "adapter: colour"},
        {nullptr, "adapter: colour"},
        {"", "adapter: colour"},
        {"no-such-terminal", "adapter: colour"},
        {"../../etc/passwd", "adapter: colour"},
        {kLongName.c_str(), "adapter: colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term == nullptr ? "(unset)" : std::string(c.term).substr(0, 40));
        int status = -1;
        const std::string output = runWithTerm(c.term, showAdapter, status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(output.find(c.adapter), std::string::npos) << output;
    }
}

// An entry of TERMINFO's that is damaged is passed over for the system's, however it is damaged,
// and never crashes the program; a sound one there is used (xterm's, under vt100's name).
TEST(TerminalType, ADamagedTerminfoEntryIsPassedOver) {
    const std::string xterm = systemEntry("xterm-256color");
    const std::string vt100 = systemEntry("vt100");
    ASSERT_FALSE(xterm.empty());
    ASSERT_FALSE(vt100.empty());
    const EntryLayout x = layoutOf(xterm);
    const EntryLayout v = layoutOf(vt100);
    struct Case {
        const char* name;
        const char* term;
        std::string entry;
        const char* adapter;
    };
    std::string farName = xterm, pastTable = vt100;
    const std::string longestName(255, 'v');
    setShortAt(farName, x.extendedStringNameOffsetsAt, -24392);
    setShortAt(pastTable, v.stringOffsetsAt, v.tableSize);
    const Case cases[] = {
        {"an extended name offset far outside the table", "xterm-256color", farName,
         "adapter: colour"},
        {"a string offset past the table", "vt100", pastTable, "adapter: monochrome"},
        {"a sound entry", "vt100", xterm, "adapter: colour"},
        {"the longest name a file has", longestName.c_str(), vt100, "adapter: monochrome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        placeEntry(scratch.path() + "/terminfo", c.term, c.entry);
        ::setenv("TERMINFO", (scratch.path() + "/terminfo").c_str(), 1);
        int status = -1;
        const std::string output = runWithTerm(c.term, showAdapter, status);
        ::unsetenv("TERMINFO");
        EXPECT_EQ(status, 0);
        EXPECT_NE(output.find(c.adapter), std::string::npos) << output;
    }
}

// A dumb terminal cannot place the cursor: no escape sequence at all, and the final screen as
// plain lines at the end.
TEST(TerminalType, ADumbTerminalGetsPlainText) {
    int status = -1;
    const std::string output = runWithTerm(
        "dumb",
        [] {
            clearScreen();
            printLine("first line");
            locate(3, 5);
            printLine("third row");
            programEnd();
        },
        status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    // The pseudo-terminal turns each line end into CR LF.
    EXPECT_EQ(output.find("first line\r\n\r\n    third row\r\n"), 0u) << output;
}

} // namespace
