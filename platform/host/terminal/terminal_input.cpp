// The terminal front end's input side: what the session has seen (resize, continue), terminal
// key sequences turned into PC key events, and waits that sleep in the kernel until a key, a
// signal or the deadline.
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "exit_status.h"
#include "host_files.h"
#include "key_names.h"
#include "terminal_capabilities.h"
#include "terminal_front_end.h"
#include "terminal_io.h"
#include "terminal_session.h"
#include "terminfo_keys.h"

namespace screentools {

namespace {

// A poll this short ends within a tenth of a millisecond of its timeout.
const int64_t kShortPollNanoseconds = 100000000;
// How often a job running in the background looks whether it is in the foreground again.
const int64_t kForegroundCheckNanoseconds = 200000000;

const int64_t kNanosecondsPerSecond = 1000000000;

timespec durationOf(int64_t nanoseconds) {
    timespec span{};
    span.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    span.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    return span;
}

KeyEvent namedKey(const char* name) {
    KeyEvent event{};
    keyEventForName(name, event);
    return event;
}

} // namespace

void TerminalFrontEnd::handleSessionEvents() {
    const SessionEvents events = terminalSessionTakeEvents();
    if (events.resized && options_.outputIsTerminal) {
        // A resize may leave the size as it was (the session posts one at its start, for a
        // resize that came before it could catch one): only a new size repaints.
        int rows = options_.rows, columns = options_.columns;
        terminalSize(options_.outputFd, rows, columns);
        if (rows != options_.rows || columns != options_.columns) {
            options_.rows = rows;
            options_.columns = columns;
            renderer_.setTerminalSize(options_.rows, options_.columns);
            terminalSessionSetSuspendBytes(terminalSuspendBytes(options_.features, options_.rows));
        }
    }
    if (events.continued || terminalSessionRetakeInForeground()) {
        renderer_.invalidate();
    }
}

void TerminalFrontEnd::pushKeys(EmulatedPc& pc, const std::vector<DecodedKey>& keys) {
    static const KeyEvent kShift = namedKey("shift");
    static const KeyEvent kCtrl = namedKey("ctrl");
    static const KeyEvent kAlt = namedKey("alt");
    for (const DecodedKey& key : keys) {
        // The terminal reports modifiers only with a key: they go down before it and up after,
        // so that the BIOS shift flags are right while the key is handled.
        const bool held[3] = {key.shift, key.ctrl, key.alt};
        const KeyEvent* modifiers[3] = {&kShift, &kCtrl, &kAlt};
        for (int i = 0; i < 3; ++i) {
            if (held[i]) {
                pc.pushKeyEvent(*modifiers[i]);
            }
        }
        pc.pushKeyEvent(key.press);
        pc.pushKeyEvent(releaseOf(key.press));
        for (int i = 2; i >= 0; --i) {
            if (held[i]) {
                pc.pushKeyEvent(releaseOf(*modifiers[i]));
            }
        }
    }
}

KeyDecoder& TerminalFrontEnd::decoder() {
    if (!decoder_) {
        if (options_.terminalKeysOnFirstInput) {
            const KeySequenceTable common = defaultKeySequences();
            options_.keys.insert(options_.keys.begin(), common.begin(), common.end());
            addTerminfoKeySequences(options_.keys);
        }
        decoder_.emplace(options_.keys);
    }
    return *decoder_;
}

bool TerminalFrontEnd::holdsTerminal() const {
    return !terminalSessionRunning() || terminalSessionHoldsTerminal();
}

void TerminalFrontEnd::readInput(EmulatedPc& pc) {
    // A read from the background would stop the process (SIGTTIN): keys wait until it is back.
    if (!inputOpen_ || !holdsTerminal()) {
        return;
    }
    for (;;) {
        pollfd ready = {options_.inputFd, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0 || (ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            return;
        }
        uint8_t bytes[256];
        const ssize_t count = ::read(options_.inputFd, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        if (count <= 0) {
            // The terminal has gone (end of input or hang-up): no key will come any more.
            inputOpen_ = false;
            noteTerminalFailure(count == 0 ? EIO : errno);
            return;
        }
        pushKeys(pc, decoder().feed(bytes, static_cast<size_t>(count), now() / 1000000));
        if (static_cast<size_t>(count) < sizeof bytes) {
            return;
        }
    }
}

void TerminalFrontEnd::poll(EmulatedPc& pc) {
    // The console asks between all its steps; the terminal is looked at only when the clock has
    // moved on by a tick since the last look (a wait looks for itself), which costs no system
    // call: what the user typed in between is seen at the next tick or wait.
    const uint32_t ticks = ticksIn(now());
    pc.setTicks(ticks);
    if (!inputChecked_ || ticks != inputCheckedAtTick_) {
        checkInput(pc);
    }
}

void TerminalFrontEnd::checkInput(EmulatedPc& pc) {
    handleSessionEvents();
    readInput(pc);
    const int64_t time = now();
    const std::optional<int64_t> escapeDeadline = decoder_ ? decoder_->deadline() : std::nullopt;
    if (escapeDeadline && time / 1000000 >= *escapeDeadline) {
        pushKeys(pc, decoder().expire(time / 1000000));
    }
    inputChecked_ = true;
    inputCheckedAtTick_ = ticksIn(time);
    pc.setTicks(inputCheckedAtTick_);
    if (hungUp()) {
        endAfterHangUp();
    }
}

void TerminalFrontEnd::idle(EmulatedPc& pc) {
    // Looked at in this tick already: what has come since wakes the poll below at once.
    poll(pc);
    for (bool first = true;; first = false) {
        if (!first) {
            checkInput(pc);
        }
        if (pc.hasKeyEvent()) {
            return;
        }
        if (countdownRunning_ && now() >= deadline_) {
            pc.setTicks(ticksIn(now()));
            return;
        }
        refresh(pc);
        if (inputOpen_ && !decoder_) {
            // The screen is out and the program waits for a key: the key tables are made now,
            // while nobody waits for them, so that the first key is decoded at once.
            decoder();
        }
        const std::optional<int64_t> escapeDeadline =
            decoder_ ? decoder_->deadline() : std::nullopt;
        if (!countdownRunning_ && !inputOpen_ && !escapeDeadline) {
            noKeyCanCome(pc);
        }
        int64_t wakeAt = INT64_MAX;
        if (countdownRunning_) {
            wakeAt = deadline_;
        }
        if (escapeDeadline) {
            wakeAt = std::min(wakeAt, *escapeDeadline * 1000000);
        }
        if (!holdsTerminal()) {
            wakeAt = std::min(wakeAt, now() + kForegroundCheckNanoseconds);
        }
        pollfd sources[2];
        nfds_t count = 0;
        if (inputOpen_ && holdsTerminal()) {
            sources[count++] = {options_.inputFd, POLLIN, 0};
        }
        if (terminalSessionWakeFd() >= 0) {
            sources[count++] = {terminalSessionWakeFd(), POLLIN, 0};
        }
        if (wakeAt == INT64_MAX) {
            ::ppoll(sources, count, nullptr, nullptr);
        } else {
            // The kernel may end a poll up to a thousandth of its timeout late, so a long wait
            // first sleeps a little less, and the rest is a short poll that ends on time.
            int64_t remaining = std::max<int64_t>(0, wakeAt - now());
            if (remaining > kShortPollNanoseconds) {
                remaining -= remaining / 256;
            }
            const timespec timeout = durationOf(remaining);
            ::ppoll(sources, count, &timeout, nullptr);
        }
    }
}

void TerminalFrontEnd::noKeyCanCome(EmulatedPc& pc) {
    hostFileAbandon();
    finish(pc, kExitNoKeys);
    const char* message =
        options_.inputIsTerminal
            ? "The program waits for a key, but the terminal's input has ended.\n"
            : "The program waits for a key, but standard input is not a terminal.\n";
    writeFully(2, message, std::char_traits<char>::length(message));
    throw ProgramExit{kExitNoKeys};
}

bool TerminalFrontEnd::hungUp() const {
    return hungUp_ || terminalSessionHungUp();
}

void TerminalFrontEnd::noteTerminalFailure(int error) {
    // A read that finds the end, or EIO or ENXIO, from a terminal that also fails a question
    // about its foreground: it has hung up. (EIO from a file is only a failed write.)
    if (error == EIO || error == ENXIO) {
        hungUp_ = hungUp_ || terminalSessionHungUp(true);
    }
}

void TerminalFrontEnd::endAfterHangUp() {
    // Nothing more can be shown or typed, and the terminal's state no longer matters: the run
    // ends here, without a last screen, and an output file not yet complete stays as it was.
    hostFileAbandon();
    hungUp_ = true;
    finished_ = true;
    throw ProgramExit{kExitHangUp};
}

} // namespace screentools
