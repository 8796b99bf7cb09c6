// Checks of the benchmark harness itself: what it counts as changed cells, runs and cursor
// moves, that a program on its pseudo-terminal is seen as a user would see it, and that each
// check of a run fails on a program made to fail it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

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
        // The emulator's default background is black: black blanks over it change nothing.
        {"black blanks over the default screen", "", "\x1b[40m" + std::string(80, ' '), 0, 0, 0},
        {"a blank's foreground and blinking do not show", "", "\x1b[31;5m   ", 0, 0, 0},
        {"a blank in another background", "", "\x1b[1;3H\x1b[44m ", 1, 1, 6},
        {"an underlined blank", "", "\x1b[4m ", 1, 1, 6},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenChanges changes = changesAfter(c.first, c.second);
        EXPECT_EQ(changes.cells, c.cells);
        EXPECT_EQ(changes.runs, c.runs);
        EXPECT_EQ(changes.cursorBytes, c.cursorBytes);
    }
}

TEST(ScreenTracker, ByteBudgetFailsARepaintOfWhatIsShown) {
    // The same text drawn again after a full repaint in blanks: nothing changed that a person
    // sees, so the budget is what the text's own change needs and the repaint exceeds it.
    const std::string text = "\x1b[1;19HColorVGA video card detected";
    const std::string repaint = "\x1b[H\x1b[40m" + std::string(2000, ' ') + text;
    const ScreenChanges changes = changesAfter("", repaint);
    // 25 glyphs in four words; the blanks between them show what was there.
    EXPECT_EQ(changes.cells, 25);
    EXPECT_EQ(changes.runs, 4);
    EXPECT_EQ(changes.byteBudget(), 2 * 25 + 4 * 7);
    EXPECT_GT(long(repaint.size()), changes.byteBudget()) << "the bad form fails the budget";
    const std::string lean = "\x1b[1;19HColorVGA video card detected";
    EXPECT_LE(long(lean.size()), changes.byteBudget()) << "the lean form meets it";
}

TEST(ScreenTracker, FindsTextByRow) {
    ScreenTracker screen(25, 80);
    std::string text = "\x1b[3;19HColorVGA video card detected   ";
    screen.feed(text.data(), text.size());
    EXPECT_EQ(screen.rowContaining("video card detected"), 3);
    EXPECT_EQ(screen.rowText(3), std::string(18, ' ') + "ColorVGA video card detected");
    EXPECT_FALSE(screen.contains("Loading"));
}

// A fresh directory for one check, removed afterwards.
struct WorkDirectory {
    std::filesystem::path path;
    WorkDirectory() {
        char pattern[] = "/tmp/daxobench-harness-test.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("no temporary directory");
        }
        path = pattern;
    }
    ~WorkDirectory() { std::filesystem::remove_all(path); }
    // A shell script of these lines, executable.
    std::string script(const std::string& name, const std::string& body) const {
        const std::filesystem::path file = path / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        chmod(file.c_str(), 0755);
        return file.string();
    }
};

std::string environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : std::filesystem::absolute(value).string();
}

ProgramEnd runToEnd(const std::vector<std::string>& argv, const WorkDirectory& work) {
    PtySession session(argv, {"TERM=xterm-256color", "PATH=/usr/bin:/bin"}, work.path.string(), "");
    return session.finish(5000);
}

TEST(PtySession, SeesTheProgramsLineAndItsEnd) {
    const std::string program = environmentPath("BENCH_MINIMAL_LINE");
    ASSERT_FALSE(program.empty());
    WorkDirectory work;
    PtySession session({program}, {"TERM=xterm-256color"}, work.path.string(), "");
    Clock::time_point seen;
    ASSERT_TRUE(session.waitForText("ColorVGA video card detected", 5000, &seen));
    EXPECT_GE(seen, session.execTime());
    ProgramEnd end = session.finish(5000);
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.exitStatus, 0);
    // 18 spaces, the name and the words, and the terminal's CR LF for the line end.
    EXPECT_EQ(session.bytesShown(), 18u + 28u + 2u);
    EXPECT_EQ(session.screen().updates(), 1);
    // stdio writes the line in one call at the end; the harness's own write before exec is
    // not the program's.
    EXPECT_EQ(end.writeSyscalls, 1u);
}

TEST(PtySession, CountsEveryWriteCallOfTheProgram) {
    // The crafted bad input of the check above: two writes where one would do.
    WorkDirectory work;
    const ProgramEnd end = runToEnd({"/bin/sh", "-c", "printf a; printf b"}, work);
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.writeSyscalls, 2u);
    const ProgramEnd failing = runToEnd({"/bin/sh", "-c", "exit 3"}, work);
    EXPECT_EQ(failing.exitStatus, 3);
    EXPECT_TRUE(failing.ended);
}

TEST(PtySession, PeakMemoryIsTheProgramsOwn) {
    const std::string program = environmentPath("BENCH_MINIMAL_LINE");
    ASSERT_FALSE(program.empty());
    // A large harness: a forked child starts with all of it resident, which an exec'd small
    // program must not carry.
    std::vector<char> ballast(64 << 20);
    std::memset(ballast.data(), 1, ballast.size());
    WorkDirectory work;
    const ProgramEnd small = runToEnd({program}, work);
    EXPECT_GT(small.peakRssKb, 0);
    EXPECT_LT(small.peakRssKb, 16 * 1024) << "the launcher's size is not the program's";
    // The crafted bad input: a program that does use 48 MiB is seen doing so.
    const ProgramEnd large = runToEnd(
        {"/usr/bin/python3", "-c", "b = bytearray(48 << 20); b[::4096] = b'x' * len(b[::4096])"},
        work);
    EXPECT_EQ(large.exitStatus, 0);
    EXPECT_GE(large.peakRssKb, 48 * 1024);
    EXPECT_EQ(ballast[12345], 1);
}

// One run of a daxobench scenario: its report line.
std::string benchLine(const std::vector<std::string>& arguments) {
    std::string command = environmentPath("BENCH_DAXOBENCH");
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    FILE* output = popen((command + " 2>&1").c_str(), "r");
    std::string line;
    char buffer[4096];
    while (output != nullptr && std::fgets(buffer, sizeof buffer, output) != nullptr) {
        line += buffer;
    }
    if (output != nullptr) {
        pclose(output);
    }
    return line;
}

TEST(BenchRuns, EachCheckOfARunFailsOnAProgramMadeToFailIt) {
    ASSERT_FALSE(environmentPath("BENCH_DAXOBENCH").empty());
    WorkDirectory work;
    const std::string adapter = "printf '                  ColorVGA video card detected\\r\\n'";
    const std::string offer =
        "printf '                  Press <F1> key to change setup colours\\r\\n'";
    const std::string banner = "printf '\\033[10;32H   Loading  DAXO   \\033[11;32HPlease wait'";
    const std::string mono = "printf '                  MDPA video card detected\\r\\n\\r\\n"
                             "        DAXO is now configured for monochrome application.\\r\\n'";
    struct Case {
        const char* name;
        const char* scenario;
        std::string body;
        std::string expected; // in the report line
        std::string writeCounter = "";
    };
    const Case cases[] = {
        {"a good run passes", "colour-key", adapter + "; " + offer + "; sleep 0.3; " + banner,
         " ok=1"},
        {"the exit status", "colour-key",
         adapter + "; " + offer + "; sleep 0.3; " + banner + "; exit 1", "error=exit_status_1"},
        {"a banner that never comes", "colour-key", adapter + "; " + offer,
         "error=never_showed_\"Loading__DAXO\""},
        {"a file written unasked", "colour-key",
         adapter + "; " + offer + "; printf '7,0,0\\r\\n' > CFGDAXO.DAT; sleep 0.3; " + banner,
         "error=wrote_CFGDAXO.DAT_without_being_asked"},
        {"the wrong colours in the file", "mono",
         mono + "; printf '7,1,0\\r\\n' > CFGDAXO.DAT; sleep 0.3; " + banner,
         "error=CFGDAXO.DAT_does_not_hold_the_chosen_colours"},
        {"a prompt that does not wait", "colour-f1",
         adapter + "; " + offer +
             "; sleep 0.2; printf '\\033[2J\\033[HDAXO  Setup  Colours"
             "\\r\\nPlease select Foreground (text) colour (0-15):\\r\\n"
             "Please select Foreground (text) colour (0-15):'; sleep 1",
         "unfinished=the_prompt"},
        {"a write counter that is not there", "colour-key",
         adapter + "; " + offer + "; sleep 0.3; " + banner,
         "error=the_write_counter_was_not_loaded_into_the_program",
         (work.path / "no-such-counter.so").string()},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = work.script("case" + std::to_string(++number), c.body);
        std::vector<std::string> arguments = {c.scenario, "1", program};
        if (!c.writeCounter.empty()) {
            arguments.push_back(c.writeCounter);
        }
        const std::string line = benchLine(arguments);
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
}

TEST(PtySession, TellsAProgramThatCannotRun) {
    WorkDirectory work;
    EXPECT_THROW(PtySession({"/nonexistent/program"}, {}, work.path.string(), ""),
                 std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(work.path.string() + ".writes"));
}

} // namespace
