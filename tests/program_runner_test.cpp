#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "exit_status.h"
#include "key_script.h"
#include "program_runner.h"
#include "scripted_front_end.h"
#include "support/scratch_directory.h"
#include "textconsole.h"

using namespace screentools;

namespace {

struct EndCase {
    const char* label;
    const char* keys;
    std::function<void()> body;
    BodyReturn afterBody;
    bool ended;
    int status;
    bool waitedWithoutKeys;
    bool internalError;
};

TEST(ProgramRunner, EachWayABodyEndsIsItsOutcome) {
    const EndCase cases[] = {
        {"returns, as a main", "", [] {}, BodyReturn::kEndsProgram, true, kExitSuccess, false,
         false},
        {"returns, left running", "", [] {}, BodyReturn::kLeavesRunning, false, -1, false, false},
        {"ends with a status", "", [] { programExit(5); }, BodyReturn::kLeavesRunning, true, 5,
         false, false},
        // The fatal-error path waits for a key: the script has one.
        {"fatal error", "@9 Enter", [] { locate(26, 1); }, BodyReturn::kEndsProgram, true,
         kExitFailure, false, false},
        {"waits for a key the script lacks", "", [] { waitKey(); }, BodyReturn::kEndsProgram, false,
         kExitNoKeys, true, false},
        {"host failure", "", [] { throw std::runtime_error("broken"); }, BodyReturn::kEndsProgram,
         false, kExitInternal, false, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.label);
        EmulatedPc pc;
        ScriptedFrontEnd frontEnd(parseKeyScript(c.keys));
        ProgramRunner runner(pc, frontEnd);
        const ProgramOutcome outcome = runner.run("RUNNER", c.body, c.afterBody);
        EXPECT_EQ(outcome.ended, c.ended);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.waitedWithoutKeys, c.waitedWithoutKeys);
        EXPECT_EQ(!outcome.internalError.empty(), c.internalError);
        if (c.internalError) {
            EXPECT_EQ(outcome.internalError, "broken");
        }
        if (c.waitedWithoutKeys) {
            EXPECT_EQ(outcome.waitTick, frontEnd.now());
        }
    }
}

TEST(ProgramRunner, TheMachineIsAttachedForTheRunnersLifeOnly) {
    EmulatedPc pc;
    ScriptedFrontEnd frontEnd;
    {
        ProgramRunner runner(pc, frontEnd);
        EXPECT_EQ(&hostPc(), &pc);
    }
    // No machine now: a call ends the process with the reason, rather than an exception that
    // nothing catches.
    EXPECT_EXIT(hostPc(), testing::ExitedWithCode(kExitInternal), "called while no program runs");
}

TEST(ProgramRunner, EachRunStartsAfreshWhereTheLastOneStopped) {
    ScratchDirectory scratch;
    EmulatedPc pc;
    ScriptedFrontEnd frontEnd;
    ProgramRunner runner(pc, frontEnd);
    // The first run stops with its output file open and its colours changed.
    const ProgramOutcome first = runner.run("FIRST", [] {
        setColour(14, 1);
        openForOutput(byteStringOf("FIRST.DAT"));
        waitKey();
    });
    ASSERT_TRUE(first.waitedWithoutKeys);
    // The second sees neither: closing writes no file, and it prints in the start colours.
    const ProgramOutcome second = runner.run("SECOND", [] {
        closeFile();
        clearScreen();
        printText(byteStringOf("x"), false);
    });
    EXPECT_TRUE(second.ended);
    EXPECT_EQ(second.status, kExitSuccess);
    EXPECT_FALSE(std::filesystem::exists("FIRST.DAT"));
    EXPECT_EQ(pc.attrAt(1, 1), 0x07);
}

// A runner of another machine in between: each run acts on its own runner's machine.
TEST(ProgramRunner, ARunActsOnItsOwnRunnersMachine) {
    EmulatedPc first, second;
    ScriptedFrontEnd firstFrontEnd, secondFrontEnd;
    ProgramRunner firstRunner(first, firstFrontEnd);
    ProgramRunner secondRunner(second, secondFrontEnd);
    firstRunner.run(
        "FIRST", [] { printText(byteStringOf("1"), false); }, BodyReturn::kLeavesRunning);
    EXPECT_EQ(first.charAt(1, 1), '1');
    EXPECT_NE(second.charAt(1, 1), '1');
}

} // namespace
