#include "terminal_front_end.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "../host_files.h"
#include "../key_names.h"
#include "cp437.h"
#include "terminal_capabilities.h"
#include "terminal_io.h"
#include "terminal_name.h"
#include "terminal_session.h"
#include "terminfo_keys.h"
#include "textconsole.h"
#include "type_ahead.h"

namespace screentools {

namespace {

// A poll this short ends within a tenth of a millisecond of its timeout.
const int64_t kShortPollNanoseconds = 100000000;
// How often a job running in the background looks whether it is in the foreground again.
const int64_t kForegroundCheckNanoseconds = 200000000;

const int64_t kNanosecondsPerSecond = 1000000000;
const int64_t kTimerHz = 1193182;   // the PC timer's input clock
const int64_t kTickDivisor = 65536; // its divisor for the 18.2 Hz tick

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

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

TerminalOptions terminalOptionsFromEnvironment() {
    TerminalOptions options;
    options.inputIsTerminal = ::isatty(options.inputFd) == 1;
    // A dumb terminal cannot place the cursor: its output is plain text, as for a file.
    options.outputIsTerminal = ::isatty(options.outputFd) == 1 && !terminalIsDumb();
    options.depth = terminalColourDepth(options.outputFd);
    options.features = terminalFeatures(options.outputFd);
    terminalSize(options.outputFd, options.rows, options.columns);
    options.keys = defaultKeySequences();
    // The description already loaded for the colours (TERM reaches terminfo only as a plain
    // terminal name): the database is read once.
    addTerminfoKeySequences(options.keys);
    return options;
}

ScreenFrame screenFrameOf(const EmulatedPc& pc) {
    ScreenFrame frame;
    frame.page = pc.textPage();
    frame.cursorVisible = pc.cursorVisible();
    frame.cursorRow = pc.cursorRow();
    frame.cursorColumn = pc.cursorColumn();
    frame.cursorUnderline = cursorShapeIsUnderline(pc.cursorShape(), pc.monochrome());
    return frame;
}

uint32_t TerminalFrontEnd::ticksIn(int64_t nanoseconds) {
    const unsigned __int128 scaled = static_cast<unsigned __int128>(nanoseconds) * kTimerHz;
    return static_cast<uint32_t>(
        scaled / (static_cast<unsigned __int128>(kTickDivisor) * kNanosecondsPerSecond));
}

int64_t TerminalFrontEnd::nanosecondsOf(uint32_t ticks) {
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(ticks) * kTickDivisor * kNanosecondsPerSecond;
    // Rounded up, so that a countdown never ends before its last tick has passed.
    return static_cast<int64_t>((scaled + kTimerHz - 1) / kTimerHz);
}

TerminalFrontEnd::TerminalFrontEnd(TerminalOptions options)
    : options_(std::move(options)), renderer_(options_.depth, options_.features),
      decoder_(options_.keys), start_(monotonicNanoseconds()),
      inputOpen_(options_.inputIsTerminal) {
    renderer_.setTerminalSize(options_.rows, options_.columns);
    restoreBytes_ = terminalRestoreBytes(options_.features, 1, 1);
    if (options_.outputIsTerminal) {
        terminalSessionSetRestoreBytes(restoreBytes_);
    }
}

int64_t TerminalFrontEnd::now() const {
    return monotonicNanoseconds() - start_;
}

void TerminalFrontEnd::write(const std::string& bytes) {
    if (bytes.empty()) {
        return;
    }
    if (options_.writer) {
        options_.writer(bytes);
    } else {
        writeOrNote(bytes.data(), bytes.size());
    }
}

void TerminalFrontEnd::writeOrNote(const char* bytes, size_t length) {
    if (!writeFully(options_.outputFd, bytes, length) && outputError_ == 0) {
        outputError_ = errno != 0 ? errno : EIO;
    }
}

void TerminalFrontEnd::handleSessionEvents() {
    const SessionEvents events = terminalSessionTakeEvents();
    if (events.resized && options_.outputIsTerminal) {
        terminalSize(options_.outputFd, options_.rows, options_.columns);
        renderer_.setTerminalSize(options_.rows, options_.columns);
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
            return;
        }
        pushKeys(pc, decoder_.feed(bytes, static_cast<size_t>(count), now() / 1000000));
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
    const std::optional<int64_t> escapeDeadline = decoder_.deadline();
    if (escapeDeadline && time / 1000000 >= *escapeDeadline) {
        pushKeys(pc, decoder_.expire(time / 1000000));
    }
    inputChecked_ = true;
    inputCheckedAtTick_ = ticksIn(time);
    pc.setTicks(inputCheckedAtTick_);
}

void TerminalFrontEnd::refresh(EmulatedPc& pc) {
    if (!options_.outputIsTerminal) {
        return;
    }
    if (!holdsTerminal()) {
        // Nothing is drawn in the background; back in the foreground the screen is drawn whole.
        renderer_.invalidate();
        return;
    }
    write(updateBytes(pc));
}

std::string TerminalFrontEnd::updateBytes(EmulatedPc& pc) {
    const ScreenFrame frame = screenFrameOf(pc);
    std::string bytes = renderer_.update(frame);
    // When the program ends (or a signal ends it), the shell's prompt comes below what it has
    // written: at the print position, or at the BIOS cursor when standard output went further.
    int row = frame.cursorRow + 1, column = frame.cursorColumn + 1;
    const int printRow = consoleRow(), printColumn = std::min<int>(consoleColumn(), 80);
    if (printRow > row || (printRow == row && printColumn > column)) {
        row = printRow;
        column = printColumn;
    }
    setRestorePosition(row, column);
    return bytes;
}

void TerminalFrontEnd::setRestorePosition(int row, int column) {
    row = std::clamp(row, 1, std::min(renderer_.terminalRows(), 25));
    column = std::clamp(column, 1, std::min(renderer_.terminalColumns(), 80));
    std::string restore = terminalRestoreBytes(options_.features, row, column);
    if (restore != restoreBytes_) {
        restoreBytes_ = std::move(restore);
        terminalSessionSetRestoreBytes(restoreBytes_);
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
        const std::optional<int64_t> escapeDeadline = decoder_.deadline();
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
    finish(pc, 3);
    const char* message =
        options_.inputIsTerminal
            ? "The program waits for a key, but the terminal's input has ended.\n"
            : "The program waits for a key, but standard input is not a terminal.\n";
    writeFully(2, message, std::char_traits<char>::length(message));
    throw ProgramExit{3};
}

void TerminalFrontEnd::startCountdown(EmulatedPc& pc, uint32_t ticks) {
    (void)pc;
    countdownRunning_ = true;
    deadline_ = now() + nanosecondsOf(ticks);
}

bool TerminalFrontEnd::countdownExpired(EmulatedPc& pc) {
    (void)pc;
    return !countdownRunning_ || now() >= deadline_;
}

void TerminalFrontEnd::beep(EmulatedPc& pc) {
    if (!options_.outputIsTerminal || !holdsTerminal()) {
        return;
    }
    refresh(pc);
    write("\a");
}

void TerminalFrontEnd::writePlain(const char* bytes, size_t length) {
    if (options_.writer) {
        options_.writer(std::string(bytes, length));
    } else {
        writeOrNote(bytes, length);
    }
}

void TerminalFrontEnd::standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) {
    if (options_.outputIsTerminal) {
        for (size_t i = 0; i < length; ++i) {
            pc.teletype(bytes[i]);
        }
        return;
    }
    // Plain text: the PC's CR LF line ends become LF.
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (pendingCarriageReturn_) {
            pendingCarriageReturn_ = false;
            if (c != '\n') {
                text += '\r';
            }
        }
        if (c == '\r') {
            pendingCarriageReturn_ = true;
        } else {
            text += c;
        }
    }
    writePlain(text.data(), text.size());
}

void TerminalFrontEnd::finish(EmulatedPc& pc, int status) {
    (void)status;
    if (finished_) {
        return;
    }
    finished_ = true;
    if (options_.outputIsTerminal) {
        // The last screen and the bytes that give the terminal back go in one write.
        const std::string last = updateBytes(pc);
        if (terminalSessionRunning()) {
            // What was typed ahead reaches the shell (unless the terminal is not ours now).
            std::deque<uint16_t> typed = pc.keyBuffer();
            typed.insert(typed.end(), pc.keyBacklog().begin(), pc.keyBacklog().end());
            terminalSessionEnd(last,
                               options_.inputIsTerminal ? typeAheadBytes(typed) : std::string());
        } else {
            write(last + restoreBytes_);
        }
        return;
    }
    std::string text;
    if (pendingCarriageReturn_) {
        text += '\r';
        pendingCarriageReturn_ = false;
    }
    // The final screen as plain lines.
    for (int row = 1; row <= 25; ++row) {
        std::string line;
        size_t kept = 0;
        for (int column = 1; column <= 80; ++column) {
            const uint8_t c = pc.charAt(row, column);
            if (c == 0x00 || c == 0x20 || c == 0xFF) {
                line += ' ';
            } else {
                line += cp437ToUtf8(c);
                kept = line.size();
            }
        }
        line.resize(kept);
        text += line + "\n";
    }
    writePlain(text.data(), text.size());
    terminalSessionEnd();
}

} // namespace screentools
