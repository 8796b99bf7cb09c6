#include "ending_signals.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <unistd.h>

#include "host_files.h"

namespace screentools {

namespace {

// Terminating and core-dumping signals, without SIGKILL and SIGSTOP (which cannot be caught).
const int kFixedEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
    SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
    SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Raised by the program's own doing: a fault cannot wait behind a mask (the kernel ends the
// process at once), abort lets its signal through itself, and a write past the file-size limit
// must find the handler that tells it apart (the output file would ignore the signal
// otherwise). Their handlers go in as soon as the terminal is taken.
const int kSynchronousSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS,
                                   SIGFPE, SIGSEGV, SIGSYS,  SIGXFSZ};

bool installed = false;
bool synchronousInstalled = false;
bool replaced[NSIG];
struct sigaction previous[NSIG];
std::atomic<void (*)()> giveBackHook{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

// A write past the file-size limit makes the kernel send SIGXFSZ to the writer itself; the write
// then fails, which the output file reports as a full disk. Only a SIGXFSZ from elsewhere ends
// the program.
bool fromFileSizeLimit(int signal, const siginfo_t* info) {
    return signal == SIGXFSZ && info != nullptr && info->si_code == SI_USER &&
           info->si_pid == ::getpid();
}

void onEndingSignal(int signal, siginfo_t* info, void*) {
    if (fromFileSizeLimit(signal, info)) {
        return;
    }
    if (void (*giveBack)() = giveBackHook.load()) {
        giveBack();
    }
    hostFileAbandonFromSignal();
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Not reached for a signal that ends the process; kept so the status tells it all the same.
    _exit(128 + signal);
}

} // namespace

std::vector<int> endingSignals() {
    std::vector<int> signals(std::begin(kFixedEndingSignals), std::end(kFixedEndingSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        signals.push_back(signal);
    }
    return signals;
}

void endingSignalsAddTo(sigset_t& set) {
    for (const int signal : endingSignals()) {
        sigaddset(&set, signal);
    }
}

namespace {

bool isSynchronous(int signal) {
    return std::find(std::begin(kSynchronousSignals), std::end(kSynchronousSignals), signal) !=
           std::end(kSynchronousSignals);
}

// Sets the handler for each of `signals`, keeping the actions found.
template <typename Signals> void installFor(const Signals& signals) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onEndingSignal;
    // One handler at a time: the terminal is given back once.
    sigemptyset(&action.sa_mask);
    endingSignalsAddTo(action.sa_mask);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    // One call a signal sets the handler and fetches the one before, with the signals held back
    // meanwhile: a signal ignored by whoever started the program (nohup, a background job of a
    // script) gets its SIG_IGN back before it could reach the handler (setting SIG_IGN drops it
    // if it came in between).
    sigset_t held, before;
    sigemptyset(&held);
    endingSignalsAddTo(held);
    sigprocmask(SIG_BLOCK, &held, &before);
    for (const int signal : signals) {
        if (synchronousInstalled && isSynchronous(signal)) {
            continue;
        }
        replaced[signal] = sigaction(signal, &action, &previous[signal]) == 0;
        if (replaced[signal] && (previous[signal].sa_flags & SA_SIGINFO) == 0 &&
            previous[signal].sa_handler == SIG_IGN) {
            sigaction(signal, &previous[signal], nullptr);
            replaced[signal] = false;
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

void endingSignalsInstallSynchronous() {
    if (installed || synchronousInstalled) {
        return;
    }
    installFor(kSynchronousSignals);
    synchronousInstalled = true;
}

void endingSignalsInstall() {
    if (installed) {
        return;
    }
    installFor(endingSignals());
    installed = true;
}

void endingSignalsAddHeld(sigset_t& set) {
    for (const int signal : endingSignals()) {
        if (!isSynchronous(signal)) {
            sigaddset(&set, signal);
        }
    }
}

void endingSignalsRestore() {
    if (!installed && !synchronousInstalled) {
        return;
    }
    for (const int signal : endingSignals()) {
        if (replaced[signal] && (installed || isSynchronous(signal))) {
            sigaction(signal, &previous[signal], nullptr);
            replaced[signal] = false;
        }
    }
    installed = false;
    synchronousInstalled = false;
}

void endingSignalsSetGiveBack(void (*giveBack)()) {
    giveBackHook.store(giveBack);
}

} // namespace screentools
