#include "terminal_front_end.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "host_files.h"
#include "pc_screen.h"
#include "terminal_capabilities.h"
#include "terminal_io.h"
#include "terminal_name.h"
#include "terminal_session.h"
#include "terminfo_keys.h"
#include "type_ahead.h"

namespace screentools {

namespace {

const int64_t kNanosecondsPerSecond = 1000000000;
// Black on light grey: reverse video on a monochrome adapter.
const uint8_t kCutNoticeAttribute = 0x70;

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

} // namespace

TerminalOptions terminalOptionsFromEnvironment() {
    TerminalOptions options;
    options.inputIsTerminal = ::isatty(options.inputFd) == 1;
    // A terminal that cannot place the cursor (a dumb one): its output is plain text, as for a
    // file.
    options.outputIsTerminal = ::isatty(options.outputFd) == 1 && !terminalCannotPlaceCursor();
    options.depth = terminalColourDepth();
    options.features = terminalFeatures();
    terminalSize(options.outputFd, options.rows, options.columns);
    // The common sequences and the description's, once the first screen is out: the terminfo
    // library loads the description then (TERM reaches it only as a plain terminal name), not
    // on the way to the first screen, whose features come from the entry's bytes.
    options.terminalKeysOnFirstInput = true;
    return options;
}

ScreenFrame withCutNotice(ScreenFrame frame, int rows, int columns) {
    if (rows >= kScreenRows && columns >= kScreenColumns) {
        return frame;
    }
    char notice[64];
    const int length =
        std::snprintf(notice, sizeof notice, "Screen cut: %dx%d needed, terminal %dx%d",
                      kScreenColumns, kScreenRows, columns, rows);
    const int row = std::min<int>(rows, kScreenRows) - 1;
    const int shown = std::min<int>({length, columns, kScreenColumns});
    for (int column = 0; column < shown; ++column) {
        const size_t cell = static_cast<size_t>(row * kScreenColumns + column) * 2;
        frame.page[cell] = static_cast<uint8_t>(notice[column]);
        frame.page[cell + 1] = kCutNoticeAttribute;
    }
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
      start_(monotonicNanoseconds()), inputOpen_(options_.inputIsTerminal) {
    renderer_.setTerminalSize(options_.rows, options_.columns);
    hostFileTakeSystemError(); // none of this run's yet
    restoreBytes_ = terminalRestoreBytes(options_.features, 1, 1);
    if (options_.outputIsTerminal) {
        terminalSessionSetRestoreBytes(restoreBytes_);
        terminalSessionSetSuspendBytes(terminalSuspendBytes(options_.features, options_.rows));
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
    if (!writeFully(options_.outputFd, bytes, length)) {
        const int error = errno != 0 ? errno : EIO;
        if (outputError_ == 0) {
            outputError_ = error;
        }
        noteTerminalFailure(error);
    }
}

void TerminalFrontEnd::refresh(EmulatedPc& pc) {
    if (options_.outputIsTerminal && !holdsTerminal()) {
        // Nothing is drawn in the background; back in the foreground the screen is drawn whole.
        renderer_.invalidate();
    } else if (options_.outputIsTerminal) {
        write(updateBytes(pc));
    }
    // The first screen is out (or cannot be drawn now): the signal handlers go in.
    terminalSessionArm();
}

std::string TerminalFrontEnd::updateBytes(EmulatedPc& pc) {
    ScreenFrame frame = screenFrameOf(pc);
    std::string bytes = renderer_.update(
        withCutNotice(frame, renderer_.terminalRows(), renderer_.terminalColumns()));
    setRestorePosition(restorePosition(frame));
    return bytes;
}

PrintPosition TerminalFrontEnd::restorePosition(const ScreenFrame& frame) const {
    // When the program ends (or a signal ends it), the shell's prompt comes below what it has
    // written: at the print position, or at the BIOS cursor when standard output went further.
    int row = frame.cursorRow + 1, column = frame.cursorColumn + 1;
    if (options_.printPosition) {
        const PrintPosition print = options_.printPosition();
        const int printColumn = std::min<int>(print.column, kScreenColumns);
        if (print.row > row || (print.row == row && printColumn > column)) {
            row = print.row;
            column = printColumn;
        }
    }
    return {std::clamp(row, 1, std::min<int>(renderer_.terminalRows(), kScreenRows)),
            std::clamp(column, 1, std::min<int>(renderer_.terminalColumns(), kScreenColumns))};
}

void TerminalFrontEnd::setRestorePosition(const PrintPosition& position) {
    std::string restore = terminalRestoreBytes(options_.features, position.row, position.column);
    if (restore != restoreBytes_) {
        restoreBytes_ = std::move(restore);
        terminalSessionSetRestoreBytes(restoreBytes_);
    }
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

void TerminalFrontEnd::fileFailed(EmulatedPc& pc, const std::string& name) {
    (void)pc;
    failedFile_ = name;
    failedFileError_ = hostFileTakeSystemError();
    if (failedFileError_ == 0) {
        // Refused before the system was asked: a directory of that name, or a file that may not
        // be written.
        struct stat found;
        failedFileError_ =
            ::stat(name.c_str(), &found) == 0 && S_ISDIR(found.st_mode) ? EISDIR : EACCES;
    }
}

void TerminalFrontEnd::finish(EmulatedPc& pc, int status) {
    (void)status;
    if (finished_) {
        return;
    }
    finished_ = true;
    if (options_.outputIsTerminal) {
        // The last screen and the terminal given back in one write, without repeating what
        // the terminal already has.
        const ScreenFrame frame = screenFrameOf(pc);
        const PrintPosition position = restorePosition(frame);
        setRestorePosition(position);
        const std::string last = renderer_.finish(frame, position.row, position.column);
        if (terminalSessionRunning()) {
            // What was typed ahead reaches the shell (unless the terminal is not ours now).
            std::deque<uint16_t> typed = pc.keyBuffer();
            typed.insert(typed.end(), pc.keyBacklog().begin(), pc.keyBacklog().end());
            terminalSessionEnd(
                last, options_.inputIsTerminal ? typeAheadBytes(typed) : std::string(), true);
        } else {
            write(last);
        }
        return;
    }
    finishPlain(pc);
}

} // namespace screentools
