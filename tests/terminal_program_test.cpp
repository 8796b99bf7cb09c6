// runInTerminal's body: any callable, called where it stands. Each case runs the program in a
// child process without a terminal (standard input and output on /dev/null), and the child's
// exit status tells whether the body saw and changed the caller's objects.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "terminal/terminal_program.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// Exit statuses of the child: the body ran as expected, or the program's own status was wrong,
// or the body's effect was not seen by the caller.
const int kBodyAsExpected = 0;
const int kProgramStatusWrong = 10;
const int kEffectMissing = 11;

// Runs `program` (which returns one of the statuses above) in a child without a terminal.
int statusOfChild(const std::function<int()>& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        _exit(program());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

struct CallCounter {
    int calls = 0;
    void operator()() { ++calls; }
};

TEST(RunInTerminal, TakesAnyCallableAndCallsItWhereItStands) {
    // A lambda that captures by reference: what it sets, the caller sees.
    EXPECT_EQ(statusOfChild([] {
                  int rows = 0;
                  const int status = runInTerminal("TEST", [&rows] {
                      clearScreen();
                      rows = 25;
                  });
                  return status != 0  ? kProgramStatusWrong
                         : rows == 25 ? kBodyAsExpected
                                      : kEffectMissing;
              }),
              kBodyAsExpected);
    // A move-only lambda (it owns its object), passed as a temporary.
    EXPECT_EQ(statusOfChild([] {
                  int seen = 0;
                  auto owned = std::make_unique<int>(42);
                  const int status =
                      runInTerminal("TEST", [&seen, owned = std::move(owned)] { seen = *owned; });
                  return status != 0  ? kProgramStatusWrong
                         : seen == 42 ? kBodyAsExpected
                                      : kEffectMissing;
              }),
              kBodyAsExpected);
    // A stateful object passed by name is called itself, not a copy of it.
    EXPECT_EQ(statusOfChild([] {
                  CallCounter counter;
                  const int status = runInTerminal("TEST", counter);
                  return status != 0          ? kProgramStatusWrong
                         : counter.calls == 1 ? kBodyAsExpected
                                              : kEffectMissing;
              }),
              kBodyAsExpected);
    // A body that ends the program through the console: its status, and nothing after it runs.
    EXPECT_EQ(
        statusOfChild([] {
            bool after = false;
            const int status = runInTerminal("TEST", [&after] {
                setColour(40, 0); // refused: the fatal-error path, status 1
                after = true;
            });
            return status != 1 ? kProgramStatusWrong : after ? kEffectMissing : kBodyAsExpected;
        }),
        kBodyAsExpected);
}

} // namespace
