/*
 * Runs the terminal front end against an emulated PC and a writer that records bytes instead of
 * printing them. The tests change video memory or BIOS data, drive the front end through refresh,
 * idle, standardOutput and finish, then check the write count or the recorded bytes. Where the
 * final cursor place matters, the bytes are replayed into a model terminal. The tick conversions
 * are checked on their own, without a terminal.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "emulated_pc.h"
#include "support/model_terminal.h"
#include "terminal_front_end.h"
#include "textconsole.h"

using namespace screentools;

namespace {

TEST(TerminalFrontEnd, TimerTicksFollowThePcTimer) {
    // 73 ticks (a four-second wait) last 4.0096 s; the countdown never ends before its last tick.
    EXPECT_EQ(TerminalFrontEnd::nanosecondsOf(73), 4009554285);
    // One tick is 65536/1193182 s, so 73 ticks are 4009554284.26 ns, rounded up to 4009554285.
    // Rounded down, the way back would give 72.
    EXPECT_EQ(TerminalFrontEnd::ticksIn(TerminalFrontEnd::nanosecondsOf(73)), 73u);
    EXPECT_EQ(TerminalFrontEnd::ticksIn(TerminalFrontEnd::nanosecondsOf(73) - 1), 72u);
    // An hour is 65543.44 ticks; the part tick is dropped.
    EXPECT_EQ(TerminalFrontEnd::ticksIn(3600LL * 1000000000), 65543u);
    // A day of ticks does not overflow the arithmetic.
    EXPECT_EQ(TerminalFrontEnd::ticksIn(86400LL * 1000000000), 1573042u);
}

// The writer keeps a pointer to this object, so it must stay in place and outlive the front end;
// the tests declare it first.
struct CountingTerminal {
    int writes = 0;
    std::string bytes;
    TerminalOptions options() {
        TerminalOptions o;
        o.inputIsTerminal = false;
        o.outputIsTerminal = true;
        o.writer = [this](const std::string& b) {
            ++writes;
            bytes += b;
        };
        return o;
    }
};

TEST(TerminalFrontEnd, EachUpdateIsOneWriteAndAnUnchangedScreenNone) {
    CountingTerminal terminal;
    EmulatedPc pc;
    TerminalFrontEnd frontEnd(terminal.options());
    pc.fillScreen('#', 0x1E);
    frontEnd.refresh(pc);
    EXPECT_EQ(terminal.writes, 1);
    frontEnd.refresh(pc);
    EXPECT_EQ(terminal.writes, 1);
    // A cell is two bytes, character first: 0-based row 12, column 40 becomes 13;41 in the cursor
    // move.
    pc.poke(0xB800, 2 * (12 * 80 + 40), 'x');
    terminal.bytes.clear();
    frontEnd.refresh(pc);
    EXPECT_EQ(terminal.writes, 2);
    EXPECT_EQ(terminal.bytes, "\x1b[13;41Hx\x1b[H") << "the visible cursor goes back home";

    // A wait renders before it sleeps, and a short countdown ends it.
    frontEnd.startCountdown(pc, 1);
    // This change is still undrawn when idle is called, so the third write must come from idle.
    pc.poke(0xB800, 0, 'y');
    frontEnd.idle(pc);
    EXPECT_TRUE(frontEnd.countdownExpired(pc));
    EXPECT_EQ(terminal.writes, 3);
    EXPECT_GE(pc.ticks(), 1u);

    // Standard output appears on the screen; the end leaves the terminal as it was.
    const uint8_t text[] = {'o', 'k', '\r', '\n'};
    frontEnd.standardOutput(pc, text, sizeof text);
    EXPECT_EQ(pc.charAt(1, 1), 'o');
    EXPECT_TRUE(frontEnd.redirected()) << "standard input is not a terminal";
    frontEnd.finish(pc, 0);
    EXPECT_EQ(terminal.writes, 4) << "the last screen and the terminal given back in one write";
    // The model starts blank and sees only the bytes recorded since the clear above, which is
    // enough for the cells and cursor checked here.
    ModelTerminal model(25, 80, true);
    model.feed(terminal.bytes);
    EXPECT_EQ(model.at(0, 0).glyph, "o");
    EXPECT_TRUE(model.cursorVisible());
    EXPECT_TRUE(model.autowrap());
    EXPECT_EQ(model.row(), 1) << "the shell's prompt comes on row 2, below the output";
    EXPECT_EQ(model.column(), 0);
}

TEST(TerminalFrontEnd, IdleWaitCostsAlmostNoProcessorTime) {
    CountingTerminal terminal;
    EmulatedPc pc;
    TerminalFrontEnd frontEnd(terminal.options());
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    // 18 ticks last about 0.99 s of real time.
    frontEnd.startCountdown(pc, 18);
    while (!frontEnd.countdownExpired(pc)) {
        frontEnd.idle(pc);
    }
    getrusage(RUSAGE_SELF, &after);
    const auto micros = [](const timeval& t) { return t.tv_sec * 1000000LL + t.tv_usec; };
    // User and system time are added, so a loop of short system calls would count too.
    const long long cpu = micros(after.ru_utime) - micros(before.ru_utime) +
                          micros(after.ru_stime) - micros(before.ru_stime);
    std::printf("CPU time of an 18-tick wait: %lld us\n", cpu);
    // No busy-waiting: the wait sleeps in the kernel (a spinning wait would use ~1 s).
    EXPECT_LT(cpu, 100000);
    EXPECT_GE(pc.ticks(), 18u);
}

TEST(TerminalFrontEnd, PlainOutputWhenStandardOutputIsNotATerminal) {
    CountingTerminal terminal;
    TerminalOptions options = terminal.options();
    options.outputIsTerminal = false;
    EmulatedPc pc;
    TerminalFrontEnd frontEnd(options);
    pc.fillScreen(' ', 0x07);
    pc.poke(0xB800, 0, 0xC9);
    pc.poke(0xB800, 2, 'A');
    pc.poke(0xB800, 2 * 79, 'Z');
    frontEnd.refresh(pc);
    // The CR ends this piece and its LF starts the next; the pair must still give one newline.
    const uint8_t text[] = {'o', 'n', 'e', '\r', '\n', 't', 'w', 'o', '\r'};
    frontEnd.standardOutput(pc, text, sizeof text);
    const uint8_t rest[] = {'\n'};
    frontEnd.standardOutput(pc, rest, sizeof rest);
    frontEnd.finish(pc, 0);
    // The literal is split so that the A is not read as another hex digit of \x94. The row is 1 +
    // 1 + 77 + 1 = 80 cells.
    std::string expected = "one\ntwo\n\xE2\x95\x94"
                           "A" +
                           std::string(77, ' ') + "Z\n";
    // Rows 2 to 25 are blank, and their trailing spaces are dropped, leaving bare newlines.
    for (int row = 2; row <= 25; ++row) {
        expected += "\n";
    }
    EXPECT_EQ(terminal.bytes, expected);
    EXPECT_EQ(terminal.bytes.find('\x1b'), std::string::npos);
}

TEST(TerminalFrontEnd, TheShellPromptComesAtThePrintPositionWhenItIsPastTheCursor) {
    struct Case {
        const char* what;
        bool handedDown;
        // Unused in the first case: no callback is set there, and 25, 1 would win if it were read.
        PrintPosition print;
        int row, column; // where the terminal is left
    };
    // The BIOS cursor stands at row 3, column 10.
    const Case cases[] = {
        {"no print position", false, {25, 1}, 3, 10},
        {"a row below", true, {20, 5}, 20, 5},
        {"further along the row", true, {3, 40}, 3, 40},
        {"just past a full line", true, {3, 81}, 3, 80},
        {"before the cursor", true, {3, 2}, 3, 10},
        {"a row above", true, {1, 70}, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingTerminal terminal;
        TerminalOptions options = terminal.options();
        if (c.handedDown) {
            options.printPosition = [&c] { return c.print; };
        }
        EmulatedPc pc;
        TerminalFrontEnd frontEnd(options);
        // The high byte holds the row and the low byte the column.
        pc.poke(kBiosDataSegment, kBiosCursorPos + 1, 2); // 0-based
        pc.poke(kBiosDataSegment, kBiosCursorPos, 9);
        frontEnd.finish(pc, 0);
        ModelTerminal model(25, 80, true);
        model.feed(terminal.bytes);
        EXPECT_EQ(model.row(), c.row - 1);
        EXPECT_EQ(model.column(), c.column - 1);
    }
}

} // namespace
