// Signals whose default action ends the process. Their handler first gives the terminal back
// (through a hook that the terminal session sets) and drops the output file's temporary file,
// then raises the signal again with its default action, so that the exit status still tells
// which signal ended the program (128 + n to a shell). Installed for every run, with or without
// a terminal.
#pragma once

#include <csignal>
#include <vector>

namespace screentools {

// Every signal whose default action ends the process and that a handler may catch: the
// terminating and core-dumping signals and the real-time ones the C library leaves free.
std::vector<int> endingSignals();

// Installs the handler for each of them that is not ignored (as nohup leaves SIGHUP), keeping
// the actions found; a second call does nothing.
void endingSignalsInstall();
// The same for those that the program's own doing raises (the faults, abort, a write past the
// file-size limit), which no mask may hold back: for a program that holds the others until it
// has drawn its first screen. endingSignalsInstall then adds the rest.
void endingSignalsInstallSynchronous();
// Adds the ending signals that a mask may hold back (all but those above) to `set`.
void endingSignalsAddHeld(sigset_t& set);
// Puts the actions found back (nothing when not installed).
void endingSignalsRestore();

// An async-signal-safe routine the handler calls first (null: none).
void endingSignalsSetGiveBack(void (*giveBack)());

// Adds the ending signals to `set`, e.g. to keep them out of another handler.
void endingSignalsAddTo(sigset_t& set);

// Holds the ending signals back while it lives: from the moment a temporary file has a name in
// the directory until that name is recorded for the handler, a signal would leave it behind.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        endingSignalsAddTo(ending);
        ::sigprocmask(SIG_BLOCK, &ending, &saved_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t saved_;
};

} // namespace screentools
