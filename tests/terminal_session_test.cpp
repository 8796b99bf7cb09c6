// The terminal is given back whatever way a program in it ends: each test runs a console program
// in a pseudo-terminal of its own, signals it, and checks the terminal modes, the bytes it wrote
// last and its exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "screen_renderer.h"
#include "support/model_terminal.h"
#include "support/scratch_directory.h"
#include "temporary_files.h"
#include "terminal_program.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// Where the child's output file goes.
std::string workDirectory;

void waitingProgram() {
    clearScreen();
    // A named temporary file, which the signal handlers must remove (an unnamed one goes with
    // the process).
    hostFileAllowUnnamedTemporary(false);
    openForOutput(byteStringOf("KEPT.DAT"));
    const int16_t values[] = {9, 9};
    writeRecord(values, 2);
    printLine("ready");
    sleepSeconds(60);
    programEnd();
}

struct Child {
    pid_t pid = -1;
    int master = -1;
    int slave = -1; // kept open by the test to read the terminal's modes
    termios original{};
    std::string output;

    // Reads what the program wrote until `text` has appeared (or the program is gone).
    bool readUntil(const std::string& text, size_t from = 0) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (output.find(text, from) != std::string::npos) {
                return true;
            }
            pollfd ready = {master, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0) {
                char buffer[4096];
                const ssize_t count = ::read(master, buffer, sizeof buffer);
                if (count <= 0) {
                    return false;
                }
                output.append(buffer, static_cast<size_t>(count));
            }
        }
        return output.find(text, from) != std::string::npos;
    }
    void drain() {
        for (;;) {
            pollfd ready = {master, POLLIN, 0};
            char buffer[4096];
            ssize_t count;
            if (::poll(&ready, 1, 100) <= 0 ||
                (count = ::read(master, buffer, sizeof buffer)) <= 0) {
                return;
            }
            output.append(buffer, static_cast<size_t>(count));
        }
    }
    // Waits for the program to end, reading what it writes meanwhile and after; false when
    // waitpid does not give this child back.
    bool waitForEnd(int& status) {
        drain();
        if (::waitpid(pid, &status, 0) != pid) {
            return false;
        }
        pid = -1;
        drain();
        return true;
    }
    termios modes() const {
        termios now{};
        tcgetattr(slave, &now);
        return now;
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(master);
        ::close(slave);
    }
};

void startChild(Child& child, void (*body)()) {
    winsize size = {25, 80, 0, 0};
    ASSERT_EQ(openpty(&child.master, &child.slave, nullptr, nullptr, &size), 0);
    ASSERT_EQ(tcgetattr(child.slave, &child.original), 0);
    child.pid = fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        ::close(child.master);
        login_tty(::dup(child.slave));
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (chdir(workDirectory.c_str()) != 0) {
            _exit(99);
        }
        _exit(runInTerminal("TEST", body));
    }
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME] && a.c_cc[VINTR] == b.c_cc[VINTR] &&
           a.c_cc[VQUIT] == b.c_cc[VQUIT];
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A normal end leaves the cursor shown, autowrap on and the attributes off, at column 1 of `row`
// (what the terminal already has is not sent again).
void expectGivenBack(const std::string& output, int row) {
    ModelTerminal terminal(25, 80, true);
    terminal.feed(output);
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_TRUE(terminal.autowrap());
    EXPECT_EQ(terminal.row(), row - 1);
    EXPECT_EQ(terminal.column(), 0);
    EXPECT_TRUE(endsWith(output.substr(0, output.rfind("\x1b[?12l\x1b[?25h")), "\x1b[m"))
        << "attributes off before the cursor is shown";
}

// The children work in a scratch directory of the test's own; the test itself stays where it is.
class TerminalSession : public ::testing::Test {
  protected:
    TerminalSession() { workDirectory = scratch_.path(); }

  private:
    ScratchDirectory scratch_{ScratchDirectory::kStayOutside};
};

// Every signal whose default action ends the process and that a program may catch.
std::vector<int> endingSignalTable() {
    std::vector<int> table = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,   SIGTRAP,   SIGABRT,
                              SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,  SIGUSR2,   SIGPIPE,
                              SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
                              SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        table.push_back(signal);
    }
    return table;
}

std::string signalName(int signal) {
    return signal >= SIGRTMIN ? "SIGRTMIN+" + std::to_string(signal - SIGRTMIN)
                              : std::string(sigabbrev_np(signal));
}

TEST_F(TerminalSession, RawModeWhileRunningAndTheTerminalGivenBackOnEachEndingSignal) {
    for (int signal : endingSignalTable()) {
        SCOPED_TRACE(signalName(signal));
        Child child;
        startChild(child, waitingProgram);
        ASSERT_TRUE(child.readUntil("ready")) << child.output;
        const termios raw = child.modes();
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);
        EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
        EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE) << "Ctrl+C is a key, not a signal";
        EXPECT_EQ(ScratchDirectory::entriesOf(workDirectory).size(), 1u)
            << "the output file's temporary file";

        ASSERT_EQ(::kill(child.pid, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        child.pid = -1;
        child.drain();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the signal's own default action ends the program";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(sameModes(child.modes(), child.original));
        // Attributes off, autowrap on, cursor shown, at the print position (row 2 after "ready").
        EXPECT_TRUE(endsWith(child.output, terminalRestoreBytes(2, 1)));
        EXPECT_TRUE(ScratchDirectory::entriesOf(workDirectory).empty())
            << "temporary file left behind";
    }
}

// A signal that comes before the first screen is held back until that screen is out, then ends
// the program as any other: none is lost, and the terminal is given back. A fault cannot wait:
// its handler is in from the start.
TEST_F(TerminalSession, ASignalBeforeTheFirstScreenIsHandledOnceTheScreenIsOut) {
    struct Case {
        int signal;
        bool screenFirst;
    };
    static int raised = 0;
    for (const Case c : {Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGINT, true},
                         Case{SIGRTMIN + 3, true}, Case{SIGSEGV, false}}) {
        SCOPED_TRACE(signalName(c.signal));
        raised = c.signal;
        Child child;
        startChild(child, [] {
            ::raise(raised);
            clearScreen();
            printLine("ready");
            sleepSeconds(5); // a lost signal lets the program end by itself
            programEnd();
        });
        int status = 0;
        ASSERT_TRUE(child.waitForEnd(status));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the signal was lost";
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_TRUE(sameModes(child.modes(), child.original));
        EXPECT_EQ(child.output.find("ready") != std::string::npos, c.screenFirst);
        EXPECT_TRUE(endsWith(child.output, terminalRestoreBytes(c.screenFirst ? 2 : 1, 1)))
            << child.output;
    }
}

// Standard input and output not terminals: no terminal to give back, but the output file's
// temporary file goes all the same.
TEST_F(TerminalSession, EachEndingSignalRemovesTheTemporaryFileWithoutATerminal) {
    for (int signal : endingSignalTable()) {
        SCOPED_TRACE(signalName(signal));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int nothing = ::open("/dev/null", O_RDWR);
            ::dup2(nothing, 0);
            ::dup2(nothing, 1);
            const rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (chdir(workDirectory.c_str()) != 0) {
                _exit(99);
            }
            _exit(runInTerminal("TEST", waitingProgram));
        }
        bool opened = false;
        for (int attempt = 0; attempt < 400 && !opened; ++attempt) {
            opened = ScratchDirectory::entriesOf(workDirectory).size() == 1;
            if (!opened) {
                ::usleep(5000);
            }
        }
        EXPECT_TRUE(opened) << "the output file's temporary file never appeared";
        ASSERT_EQ(::kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(ScratchDirectory::entriesOf(workDirectory).empty())
            << "temporary file left behind";
    }
}

TEST_F(TerminalSession, NormalEndGivesTheTerminalBackAndKeepsTheScreen) {
    Child child;
    startChild(child, [] {
        clearScreen();
        printLine("bye");
        programEnd();
    });
    int status = 0;
    ASSERT_TRUE(child.waitForEnd(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(child.modes(), child.original));
    EXPECT_NE(child.output.find("bye"), std::string::npos);
    expectGivenBack(child.output, 2);
    // The alternate screen is not used: the final screen stays.
    EXPECT_EQ(child.output.find("\x1b[?1049"), std::string::npos);
}

TEST_F(TerminalSession, FatalErrorReportsOnTheScreenWaitsForAKeyAndGivesTheTerminalBack) {
    Child child;
    startChild(child, [] {
        clearScreen();
        setColour(40, 0);
        programEnd();
    });
    ASSERT_TRUE(child.readUntil("Hit any key to return to system")) << child.output;
    EXPECT_NE(child.output.find("Illegal function call in module TEST"), std::string::npos);
    // Keys typed during the short pause before the prompt are dropped: type until it ends.
    int status = 0;
    pid_t ended = 0;
    for (int attempt = 0; attempt < 100 && ended == 0; ++attempt) {
        ASSERT_EQ(::write(child.master, "x", 1), 1);
        child.drain();
        ended = ::waitpid(child.pid, &status, WNOHANG);
    }
    ASSERT_EQ(ended, child.pid);
    child.pid = -1;
    child.drain();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(sameModes(child.modes(), child.original));
    expectGivenBack(child.output, 5);
}

} // namespace
