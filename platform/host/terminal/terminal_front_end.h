// The front end for the real terminal: the PC's timer runs on the monotonic clock, its screen is
// rendered to the terminal, terminal key sequences become PC key presses, and waits sleep in the
// kernel until a key, a signal or the deadline. When standard output is not a terminal, nothing
// but plain text is written: the program's standard output as it comes and the final screen at
// the end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "front_end.h"
#include "key_decoder.h"
#include "pc_screen.h"
#include "screen_renderer.h"

namespace screentools {

// Writes bytes to the terminal, all of them, in one go.
using TerminalWriter = std::function<void(const std::string&)>;

// Where the program's printing stands, rows 1-25 and columns 1-81 (81: just past a full line).
struct PrintPosition {
    int row;
    int column;
};

struct TerminalOptions {
    int inputFd = 0;
    int outputFd = 1;
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    ColourDepth depth = ColourDepth::kAnsi16;
    TerminalFeatures features;
    int rows = kScreenRows;
    int columns = kScreenColumns;
    KeySequenceTable keys;
    // Add the common sequences (defaultKeySequences) and those of the terminal's description to
    // `keys` when the decoder is made, in the first wait for a key or at the first bytes from
    // the terminal: building them is no part of the way to the first screen.
    bool terminalKeysOnFirstInput = false;
    TerminalWriter writer; // empty: written to outputFd
    // Asked at each screen update: the shell's prompt comes there at the end when it stands
    // past the BIOS cursor. Empty: at the BIOS cursor.
    std::function<PrintPosition()> printPosition;
};

// The options for standard input and output as the process found them.
TerminalOptions terminalOptionsFromEnvironment();

// On a terminal smaller than the PC's screen, the frame with a notice over the start of the last
// row that fits: that the screen is cut, how big the terminal is and how big it must be. The
// frame as it is on a terminal big enough.
ScreenFrame withCutNotice(ScreenFrame frame, int rows, int columns);

class TerminalFrontEnd : public FrontEnd {
  public:
    explicit TerminalFrontEnd(TerminalOptions options);

    void poll(EmulatedPc& pc) override;
    void idle(EmulatedPc& pc) override;
    void startCountdown(EmulatedPc& pc, uint32_t ticks) override;
    bool countdownExpired(EmulatedPc& pc) override;
    void stopCountdown() override { countdownRunning_ = false; }
    void beep(EmulatedPc& pc) override;
    void standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) override;
    bool redirected() override { return !options_.inputIsTerminal || !options_.outputIsTerminal; }
    void finish(EmulatedPc& pc, int status) override;
    void present(EmulatedPc& pc) override { refresh(pc); }
    void fileFailed(EmulatedPc& pc, const std::string& name) override;

    // The file whose failure ended the run, and the system's reason (errno); an empty name when
    // no file failed.
    const std::string& failedFile() const { return failedFile_; }
    int failedFileError() const { return failedFileError_; }

    // The first error of a write to the output (errno), 0 while every write went through.
    int outputError() const { return outputError_; }
    // Whether the terminal has hung up: the run then ends at once with kExitHangUp.
    bool hungUp() const;

    // Brings the terminal up to date with the PC's screen (one write, nothing when unchanged).
    void refresh(EmulatedPc& pc);
    // The bytes of the next screen update (none when nothing changed).
    std::string updateBytes(EmulatedPc& pc);

    // Timer ticks (1193182/65536 per second) in `nanoseconds`, and the nanoseconds that
    // `ticks` last.
    static uint32_t ticksIn(int64_t nanoseconds);
    static int64_t nanosecondsOf(uint32_t ticks);

  private:
    int64_t now() const; // nanoseconds since the front end started
    // Takes what the terminal has sent and what the session has seen (resize, continue).
    void checkInput(EmulatedPc& pc);
    // False while the process is stopped or continued in the background: no drawing, no reading.
    bool holdsTerminal() const;
    void handleSessionEvents();
    void readInput(EmulatedPc& pc);
    void pushKeys(EmulatedPc& pc, const std::vector<DecodedKey>& keys);
    // Where the terminal is left at the end, within the screen.
    PrintPosition restorePosition(const ScreenFrame& frame) const;
    void setRestorePosition(const PrintPosition& position);
    void write(const std::string& bytes);
    void writePlain(const char* bytes, size_t length);
    // The end when standard output is not a terminal: the final screen as plain lines.
    void finishPlain(EmulatedPc& pc);
    // Writes to the output descriptor, keeping the first error for outputError.
    void writeOrNote(const char* bytes, size_t length);
    [[noreturn]] void noKeyCanCome(EmulatedPc& pc);
    // A read or write of the terminal failed: whether that is because it has hung up.
    void noteTerminalFailure(int error);
    [[noreturn]] void endAfterHangUp();

    TerminalOptions options_;
    ScreenRenderer renderer_;
    // The decoder, made in the first wait or when the first bytes come (see
    // terminalKeysOnFirstInput).
    KeyDecoder& decoder();
    std::optional<KeyDecoder> decoder_;
    int64_t start_;
    bool inputOpen_;
    bool inputChecked_ = false;
    uint32_t inputCheckedAtTick_ = 0;
    bool countdownRunning_ = false;
    int64_t deadline_ = 0;
    bool pendingCarriageReturn_ = false;
    std::string restoreBytes_;
    bool finished_ = false;
    int outputError_ = 0;
    bool hungUp_ = false;
    std::string failedFile_;
    int failedFileError_ = 0;
};

} // namespace screentools
