#include "terminal_session.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "ending_signals.h"
#include "terminal_io.h"
#include "type_ahead.h"

namespace screentools {

namespace {

const int kWakeResize = 'W';
const int kWakeContinue = 'C';

int inputFd = -1;
int outputFd = -1;
int terminalFd = -1; // the terminal whose foreground process group decides who may use it
bool rawInput = false;
termios savedModes;
termios rawModes;
volatile sig_atomic_t running = 0;
// All the handlers are in and the held signals let through.
bool armed = false;
sigset_t maskBeforeHold;
// The program has the terminal: its modes are ours and it may draw. Not while stopped, nor after
// a continue in the background, where the terminal belongs to the shell or another job.
volatile sig_atomic_t held = 0;
// The terminal has hung up: nothing can be shown or read any more.
volatile sig_atomic_t hungUp = 0;

// Bytes prepared for a signal handler, in two buffers: the main program fills the one not in
// use, then switches; a handler always reads a complete one.
struct PreparedBytes {
    char bytes[2][256];
    size_t length[2] = {0, 0};
    std::atomic<int> current{0};

    void set(const std::string& from) {
        const int next = 1 - current.load();
        const size_t size = from.size() < sizeof bytes[0] ? from.size() : 0;
        std::memcpy(bytes[next], from.data(), size);
        length[next] = size;
        current.store(next);
    }
    // Async-signal-safe.
    void writeTo(int fd) const {
        const int now = current.load();
        if (fd >= 0 && length[now] > 0) {
            writeFully(fd, bytes[now], length[now]);
        }
    }
    bool empty() const { return length[current.load()] == 0; }
    std::string text() const {
        const int now = current.load();
        return std::string(bytes[now], length[now]);
    }
};
static_assert(std::atomic<int>::is_always_lock_free);
// For the end, and for a stop: the shell's lines then come below the PC's screen, or on a
// cleared one.
PreparedBytes restoreBytes, suspendBytes;

int wakePipe[2] = {-1, -1};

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
void giveBack(const PreparedBytes& bytes) {
    if (!held) {
        return;
    }
    held = 0;
    bytes.writeTo(outputFd);
    if (rawInput) {
        restoreModes();
    }
}

// Async-signal-safe. A terminal that has hung up answers every question with EIO (ENXIO for a
// pseudo-terminal whose other side is gone): that is no background, it is the end.
bool inForeground() {
    const pid_t group = ::tcgetpgrp(terminalFd);
    if (group < 0 && (errno == EIO || errno == ENXIO)) {
        hungUp = 1;
    }
    return group == ::getpgrp();
}

// After a continue: in the foreground the terminal is ours again; in the background it is not,
// even if a stop the program could not see (SIGSTOP) left it marked as held, and nothing of it
// is touched until a continue in the foreground.
void takeAgain() {
    if (!inForeground()) {
        held = 0;
        return;
    }
    if (rawInput) {
        ::tcsetattr(inputFd, TCSADRAIN, &rawModes);
    }
    held = 1;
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

// Called by the ending signals' handler before the process ends.
void giveBackFromSignal() {
    if (running) {
        running = 0;
        giveBack(restoreBytes);
    }
}

void onStop(int signal) {
    const int savedErrno = errno;
    if (running) {
        giveBack(suspendBytes.empty() ? restoreBytes : suspendBytes);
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
    endingSignalsAddTo(action.sa_mask);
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
    terminalFd = raw ? input : output;
    rawInput = false;
    if (raw) {
        if (::tcgetattr(inputFd, &savedModes) != 0) {
            return false;
        }
        rawModes = savedModes;
        rawModes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR |
                                                   IGNCR | ICRNL | IXON | IXOFF);
        // Output processing goes only when the program draws on the terminal itself; plain
        // text (a dumb terminal, standard error) keeps its line ends.
        if (output >= 0) {
            rawModes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        }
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
    // The terminal's size was read before the resize signal was held or handled: a resize in
    // between was dropped by the signal's default action. The first look at the session's
    // events reads the size again.
    wake(kWakeResize);
    // The signals are held back with one call until the first screen is out (see
    // terminalSessionArm): a signal that comes meanwhile waits and is handled then.
    sigset_t hold;
    sigemptyset(&hold);
    endingSignalsAddHeld(hold);
    sigaddset(&hold, SIGTSTP);
    sigaddset(&hold, SIGCONT);
    sigaddset(&hold, SIGWINCH);
    sigprocmask(SIG_BLOCK, &hold, &maskBeforeHold);
    endingSignalsInstallSynchronous();
    endingSignalsSetGiveBack(giveBackFromSignal);
    armed = false;
    held = 1;
    hungUp = 0;
    running = 1;
    return true;
}

void terminalSessionArm() {
    if (!running || armed) {
        return;
    }
    endingSignalsInstall();
    install(SIGTSTP, onStop, &previousStop);
    install(SIGCONT, onContinue, &previousContinue);
    install(SIGWINCH, onResize, &previousResize);
    armed = true;
    sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

void terminalSessionSetRestoreBytes(const std::string& bytes) {
    restoreBytes.set(bytes);
}

void terminalSessionSetSuspendBytes(const std::string& bytes) {
    suspendBytes.set(bytes);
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

void terminalSessionEnd(const std::string& lastBytes, const std::string& typedAhead,
                        bool lastBytesGiveBack) {
    if (!running) {
        return;
    }
    // No handler may give the terminal back a second time while it is given back here.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    running = 0;
    if (held) {
        held = 0;
        const std::string bytes = lastBytesGiveBack ? lastBytes : lastBytes + restoreBytes.text();
        if (outputFd >= 0 && !bytes.empty()) {
            writeFully(outputFd, bytes.data(), bytes.size());
        }
        if (rawInput) {
            // While echo is still off, so that only the shell shows them.
            giveBackTypeAhead(inputFd, typedAhead);
            restoreModes();
        }
    }
    endingSignalsSetGiveBack(nullptr);
    endingSignalsRestore();
    if (armed) {
        sigaction(SIGTSTP, &previousStop, nullptr);
        sigaction(SIGCONT, &previousContinue, nullptr);
        sigaction(SIGWINCH, &previousResize, nullptr);
    } else {
        // Still held: what came meanwhile arrives now, with the terminal already given back.
        before = maskBeforeHold;
        armed = true;
    }
    closeWakePipe();
    rawInput = false;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool terminalSessionRunning() {
    return running != 0;
}

bool terminalSessionHoldsTerminal() {
    return running != 0 && held != 0;
}

bool terminalSessionHungUp(bool ask) {
    if (!running) {
        return false;
    }
    if (ask && !hungUp) {
        inForeground();
    }
    if (hungUp) {
        // Its modes and its screen no longer matter: nothing is written to it at the end.
        held = 0;
    }
    return hungUp != 0;
}

bool terminalSessionRetakeInForeground() {
    if (!running || held) {
        return false;
    }
    // Not interrupted by a continue that takes it at the same moment.
    sigset_t continueSignal, before;
    sigemptyset(&continueSignal);
    sigaddset(&continueSignal, SIGCONT);
    sigprocmask(SIG_BLOCK, &continueSignal, &before);
    takeAgain();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return held != 0;
}

} // namespace screentools
