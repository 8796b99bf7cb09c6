// Checks of the benchmark harness itself: what it counts as changed cells, runs and cursor
// moves, and that a program on its pseudo-terminal is seen as a user would see it.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "pty_session.h"
#include "screen_tracker.h"

namespace {

ScreenChanges changesAfter(const std::string& first, const std::string& second) {
    ScreenTracker screen(25, 80);
    screen.feed(first.data(), first.size());
    screen.closeUpdate();
    ScreenChanges before = screen.changes();
    screen.feed(second.data(), second.size());
    screen.closeUpdate();
    ScreenChanges after = screen.changes();
    return {after.cells - before.cells, after.runs - before.runs,
            after.cursorBytes - before.cursorBytes};
}

struct ChangeCase {
    const char* name;
    std::string first;  // the screen before
    std::string second; // the update measured
    long cells;
    long runs;
    long cursorBytes;
};

TEST(ScreenTracker, CountsWhatTheUserSeesChange) {
    const ChangeCase cases[] = {
        {"text on a blank screen", "", "hello", 5, 1, 6},           // ESC[1;1H
        {"the same text again", "hello", "\x1b[Hhello", 0, 0, 0},   // nothing visible
        {"two words apart", "", "ab\x1b[1;10Hcd", 4, 2, 6 + 7},     // ESC[1;1H, ESC[1;10H
        {"a run over a row's end", "", "\x1b[1;79Habcd", 4, 1, 7},  // one move to 1;79
        {"colour only", "x", "\x1b[H\x1b[44mx", 1, 1, 6},           // same character
        {"a cleared screen", "abc\r\ndef", "\x1b[2J", 6, 2, 6 + 6}, // rows 1 and 2
        {"reverse looks like swapped colours", "\x1b[37;40mx", "\x1b[H\x1b[30;47m\x1b[7mx", 0, 0,
         0},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenChanges changes = changesAfter(c.first, c.second);
        EXPECT_EQ(changes.cells, c.cells);
        EXPECT_EQ(changes.runs, c.runs);
        EXPECT_EQ(changes.cursorBytes, c.cursorBytes);
    }
}

TEST(ScreenTracker, FindsTextByRow) {
    ScreenTracker screen(25, 80);
    std::string text = "\x1b[3;19HColorVGA video card detected   ";
    screen.feed(text.data(), text.size());
    EXPECT_EQ(screen.rowContaining("video card detected"), 3);
    EXPECT_EQ(screen.rowText(3), std::string(18, ' ') + "ColorVGA video card detected");
    EXPECT_FALSE(screen.contains("Loading"));
}

TEST(PtySession, SeesTheProgramsLineAndItsEnd) {
    ASSERT_NE(std::getenv("BENCH_MINIMAL_LINE"), nullptr);
    std::string program = std::filesystem::absolute(std::getenv("BENCH_MINIMAL_LINE")).string();
    char pattern[] = "/tmp/daxobench-harness-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path work(pattern);
    {
        PtySession session({program}, {"TERM=xterm-256color"}, work.string(), "");
        Clock::time_point seen;
        ASSERT_TRUE(session.waitForText("ColorVGA video card detected", 5000, &seen));
        EXPECT_GE(seen, session.execTime());
        ProgramEnd end = session.finish(5000);
        EXPECT_TRUE(end.ended);
        EXPECT_EQ(end.exitStatus, 0);
        // 18 spaces, the name and the words, and the terminal's CR LF for the line end.
        EXPECT_EQ(session.bytesShown(), 18u + 28u + 2u);
        EXPECT_EQ(session.screen().updates(), 1);
        EXPECT_GE(end.writeSyscalls, 1u);
    }
    std::filesystem::remove_all(work);
}

TEST(PtySession, TellsAProgramThatCannotRun) {
    char pattern[] = "/tmp/daxobench-harness-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path work(pattern);
    EXPECT_THROW(PtySession({"/nonexistent/program"}, {}, work.string(), ""), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(work.string() + ".writes"));
    std::filesystem::remove_all(work);
}

} // namespace
