// runInTerminal's body: any callable, called where it stands. Each case runs the program in a
// child process without a terminal (standard input and output on /dev/null), and the child's
// exit status tells whether the body saw and changed the caller's objects.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "terminal_program.h"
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

// A stack limit below what the program needs is raised where the hard limit allows it; else the
// program ends at once with a message and status 1, rather than crashing as it starts.
TEST(RunInTerminal, AStackLimitTooLowIsRaisedOrEndsTheProgramWithAMessage) {
    struct Case {
        const char* name;
        rlim_t soft, hard;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"soft and hard limit 128 KiB", 128 * 1024, 128 * 1024, 1,
         "unit_tests: the stack limit (128 KiB) is below the 256 KiB it needs\n"},
        {"soft limit 128 KiB, hard limit 1 MiB", 128 * 1024, 1024 * 1024, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            ::dup2(channel[1], 2);
            ::close(channel[0]);
            const int nowhere = ::open("/dev/null", O_WRONLY);
            ::dup2(nowhere, 1);
            // A terminal type with a terminfo description: reading it takes the most stack.
            ::setenv("TERM", "xterm-256color", 1);
            const rlimit limit = {c.soft, c.hard};
            if (::setrlimit(RLIMIT_STACK, &limit) != 0) {
                _exit(99);
            }
            const int ended = runInTerminal("TEST", [] {});
            // The run gives the process back its own limit.
            rlimit after;
            _exit(::getrlimit(RLIMIT_STACK, &after) != 0 || after.rlim_cur != c.soft ? 98 : ended);
        }
        ::close(channel[1]);
        std::string message;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
            message.append(buffer, static_cast<size_t>(n));
        }
        ::close(channel[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(message, c.message);
    }
}

} // namespace
