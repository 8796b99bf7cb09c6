#include "terminal_session.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "../host_files.h"
#include "terminal_io.h"

namespace screentools {

namespace {

// Signals that end the process: the terminal is given back, the output file's temporary file
// dropped, and the signal raised again with its default action so the status tells it.
const int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                              SIGSEGV, SIGABRT, SIGBUS, SIGFPE,  SIGILL};
const int kWakeResize = 'W';
const int kWakeContinue = 'C';

int inputFd = -1;
int outputFd = -1;
bool rawInput = false;
termios savedModes;
termios rawModes;
volatile sig_atomic_t running = 0;

// Two buffers: the main program fills the one not in use, then switches; a handler always reads
// a complete one.
char restoreBytes[2][256];
size_t restoreLength[2] = {0, 0};
std::atomic<int> restoreCurrent{0};
static_assert(std::atomic<int>::is_always_lock_free);

int wakePipe[2] = {-1, -1};

struct sigaction previousEnding[sizeof kEndingSignals / sizeof kEndingSignals[0]];
struct sigaction previousStop, previousContinue, previousResize;

void wake(char reason) {
    if (wakePipe[1] >= 0) {
        const ssize_t ignored = ::write(wakePipe[1], &reason, 1);
        (void)ignored;
    }
}

// Puts the saved modes back. From a background job (e.g. ended by a signal after `bg`) this
// would stop the process with SIGTTOU, so that signal is ignored meanwhile. Async-signal-safe.
void restoreModes() {
    struct sigaction ignore, previous;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &previous);
    ::tcsetattr(inputFd, TCSADRAIN, &savedModes);
    sigaction(SIGTTOU, &previous, nullptr);
}

// Async-signal-safe.
void giveBack() {
    const int current = restoreCurrent.load();
    if (outputFd >= 0 && restoreLength[current] > 0) {
        writeFully(outputFd, restoreBytes[current], restoreLength[current]);
    }
    if (rawInput) {
        restoreModes();
    }
}

bool inForeground() {
    const pid_t group = ::tcgetpgrp(inputFd);
    return group == ::getpgrp();
}

void takeAgain() {
    if (rawInput && inForeground()) {
        ::tcsetattr(inputFd, TCSADRAIN, &rawModes);
    }
}

void unblock(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Puts the default action back for `signal`, keeping the previous one in `previous` if given.
void restoreDefaultAction(int signal, struct sigaction* previous) {
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, previous);
}

// After a stop: raw mode again and a full repaint by the main loop.
void takeAgainAfterStop() {
    if (running) {
        takeAgain();
        wake(kWakeContinue);
    }
}

void onEndingSignal(int signal) {
    if (running) {
        running = 0;
        giveBack();
    }
    hostFileAbandonFromSignal();
    restoreDefaultAction(signal, nullptr);
    unblock(signal);
    raise(signal);
    // A signal whose default action does not end the process still ends it, as it would have.
    _exit(128 + signal);
}

void onStop(int signal) {
    const int savedErrno = errno;
    if (running) {
        giveBack();
    }
    struct sigaction ours;
    restoreDefaultAction(signal, &ours);
    unblock(signal);
    raise(signal);
    // Continued.
    sigaction(signal, &ours, nullptr);
    takeAgainAfterStop();
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    takeAgainAfterStop();
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    wake(kWakeResize);
    errno = savedErrno;
}

void install(int signal, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A handler that gives the terminal back is not interrupted by another one.
    for (int other : kEndingSignals) {
        sigaddset(&action.sa_mask, other);
    }
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, previous);
}

void closeWakePipe() {
    for (int& fd : wakePipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

} // namespace

bool terminalSessionBegin(int input, int output, bool raw) {
    terminalSessionEnd();
    inputFd = input;
    outputFd = output;
    rawInput = false;
    if (raw) {
        if (::tcgetattr(inputFd, &savedModes) != 0) {
            return false;
        }
        rawModes = savedModes;
        rawModes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR |
                                                   IGNCR | ICRNL | IXON | IXOFF);
        rawModes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        rawModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
        rawModes.c_cflag = (rawModes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
        // Signals stay on for the suspend key only: Ctrl+C and Ctrl+\ are keys of the program.
        rawModes.c_lflag |= ISIG;
        rawModes.c_cc[VINTR] = _POSIX_VDISABLE;
        rawModes.c_cc[VQUIT] = _POSIX_VDISABLE;
        rawModes.c_cc[VMIN] = 1;
        rawModes.c_cc[VTIME] = 0;
        if (::tcsetattr(inputFd, TCSADRAIN, &rawModes) != 0) {
            return false;
        }
        rawInput = true;
    }
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
        install(kEndingSignals[i], onEndingSignal, &previousEnding[i]);
    }
    install(SIGTSTP, onStop, &previousStop);
    install(SIGCONT, onContinue, &previousContinue);
    install(SIGWINCH, onResize, &previousResize);
    running = 1;
    return true;
}

void terminalSessionSetRestoreBytes(const std::string& bytes) {
    const int next = 1 - restoreCurrent.load();
    const size_t length = bytes.size() < sizeof restoreBytes[0] ? bytes.size() : 0;
    std::memcpy(restoreBytes[next], bytes.data(), length);
    restoreLength[next] = length;
    restoreCurrent.store(next);
}

int terminalSessionWakeFd() {
    return wakePipe[0];
}

SessionEvents terminalSessionTakeEvents() {
    SessionEvents events;
    if (wakePipe[0] < 0) {
        return events;
    }
    char reasons[64];
    ssize_t count;
    while ((count = ::read(wakePipe[0], reasons, sizeof reasons)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            events.resized |= reasons[i] == kWakeResize;
            events.continued |= reasons[i] == kWakeContinue;
        }
    }
    return events;
}

void terminalSessionEnd(const std::string& lastBytes) {
    if (!running) {
        return;
    }
    // No handler may give the terminal back a second time while it is given back here.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    running = 0;
    const int current = restoreCurrent.load();
    const std::string bytes =
        lastBytes + std::string(restoreBytes[current], restoreLength[current]);
    if (outputFd >= 0 && !bytes.empty()) {
        writeFully(outputFd, bytes.data(), bytes.size());
    }
    if (rawInput) {
        restoreModes();
    }
    for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
        sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
    }
    sigaction(SIGTSTP, &previousStop, nullptr);
    sigaction(SIGCONT, &previousContinue, nullptr);
    sigaction(SIGWINCH, &previousResize, nullptr);
    closeWakePipe();
    rawInput = false;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool terminalSessionRunning() {
    return running != 0;
}

} // namespace screentools
