// Calls outside a running program and runs inside one: a clear end, never an exception that
// nothing catches.
#include <gtest/gtest.h>

#include <screentools/screentools.h>
#include <screentools/terminal_program.h>
#include <screentools/test_pc.h>
#include <screentools/textconsole.h>

#include <functional>
#include <vector>

using namespace screentools;

namespace {

// Tries reading, waiting, printing and opening a window, each after a run has finished.
// EXPECT_EXIT makes the call in a child process, so the exit with status 70 doesn't take the test
// program with it, and the text is matched against the child's stderr.
TEST(ProgramStructure, ConsoleCallsWithNoProgramRunningEndTheProcessSayingWhy) {
    const std::vector<std::function<void()>> calls = {
        [] { readKey(); }, [] { waitKey(); }, [] { printLine("late"); },
        [] {
            Window window(Rect{1, 10, 1, 5}, WindowStyle{});
        }};
    for (const auto& call : calls) {
        EXPECT_EXIT(
            {
                TestPc pc;
                pc.run([] { print("a program that has ended"); });
                call(); // after the run, as after runInTerminal returned
            },
            testing::ExitedWithCode(70), "called while no program runs");
    }
}

TEST(ProgramStructure, ARunInsideARunIsRefusedThroughTheRunningProgram) {
    // Both ways to start a program are tried, on the terminal and on a second TestPc.
    const std::vector<std::function<void()>> nested = {
        [] { runInTerminal("INNER", [] { print("inner"); }); },
        [] {
            TestPc inner;
            inner.run([] { print("inner"); });
        },
    };
    for (const auto& run : nested) {
        TestPc pc;
        bool after = false;
        const TestRun outer = pc.run(
            [&] {
                print("outer");
                run();
                // Stays false because the refusal ends the outer program inside run().
                after = true;
            },
            "OUTER");
        EXPECT_TRUE(outer.ended);
        EXPECT_EQ(outer.status, 1);
        // The message names OUTER, not INNER: the error belongs to the program already running.
        EXPECT_EQ(outer.output,
                  "\r\nIllegal function call in module OUTER at address 0040:0001\r\n");
        EXPECT_FALSE(after);
        // What the outer program printed before is still on its screen.
        EXPECT_EQ(pc.row(1), "outer");
    }
}

} // namespace
