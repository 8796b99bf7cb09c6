// What the renderer learns from a terminal's terminfo description.
#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_capabilities.h"

// term.h's macros have common names: after the project's headers.
#include <curses.h>
#include <term.h>

using namespace screentools;

namespace {

TerminalFeatures featuresOf(const char* name) {
    TERMINAL* const callers = cur_term;
    int error = 0;
    if (setupterm(name, -1, &error) != OK) {
        ADD_FAILURE() << "no terminfo description of " << name;
        return {};
    }
    TERMINAL* const loaded = cur_term;
    TerminalFeatures features = currentTerminfoFeatures();
    set_curterm(callers);
    del_curterm(loaded);
    return features;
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
