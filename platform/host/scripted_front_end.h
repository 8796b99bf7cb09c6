// A front end with a virtual clock and a list of timed key events: the program runs in
// milliseconds, and tests and the simulator read what it showed and did.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "front_end.h"
#include "pc_screen.h"
#include "screentools_api.h"

namespace screentools {

struct TimedKeyEvent {
    uint32_t tick;
    KeyEvent event;
};

// Where the cursor stood when a screen was kept, as the BIOS keeps it, and its shape.
struct CursorSnapshot {
    int row;    // 0-based
    int column; // 0-based
    uint16_t shape;
};

// Thrown when the program waits for a key and the script has none left.
struct SCREENTOOLS_API ScriptExhausted {
    uint32_t tick;
};

class SCREENTOOLS_API ScriptedFrontEnd : public FrontEnd {
  public:
    explicit ScriptedFrontEnd(std::vector<TimedKeyEvent> keys = {});

    // Runs at the script's pace in real time instead of as fast as possible.
    void setRealtime(bool realtime) { realtime_ = realtime; }
    // Whether the program sees its standard input or output as redirected.
    void setRedirected(bool redirected) { redirected_ = redirected; }
    // Screens to keep as they stand when the clock reaches each of these ticks.
    void setSnapshotTicks(std::vector<uint32_t> ticks);
    void addKeys(const std::vector<TimedKeyEvent>& keys);

    uint32_t now() const { return now_; }
    const std::vector<std::pair<uint32_t, std::array<uint8_t, kPageBytes>>>& snapshots() const {
        return snapshots_;
    }
    // The cursor at each of the snapshots, in the same order.
    const std::vector<CursorSnapshot>& snapshotCursors() const { return snapshotCursors_; }
    // Console events with their tick, e.g. "12 beep", "20 wait 73 ended by key".
    const std::vector<std::string>& trace() const { return trace_; }
    int beeps() const { return beeps_; }
    // Standard output written while redirected.
    const std::string& capturedOutput() const { return output_; }
    bool finished() const { return finished_; }
    int status() const { return status_; }
    size_t keysLeft() const { return keys_.size() - nextKey_; }

    void poll(EmulatedPc& pc) override;
    void idle(EmulatedPc& pc) override;
    void startCountdown(EmulatedPc& pc, uint32_t ticks) override;
    bool countdownExpired(EmulatedPc& pc) override;
    void stopCountdown() override { countdownRunning_ = false; }
    void beep(EmulatedPc& pc) override;
    void standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) override;
    bool redirected() override { return redirected_; }
    void note(EmulatedPc& pc, MachineNote note, uint16_t value) override;
    void fileWritten(EmulatedPc& pc, const uint8_t* bytes, size_t length) override;
    void finish(EmulatedPc& pc, int status) override;

  private:
    void advanceTo(EmulatedPc& pc, uint32_t tick);
    void log(const std::string& text);

    std::vector<TimedKeyEvent> keys_;
    size_t nextKey_ = 0;
    uint32_t now_ = 0;
    bool realtime_ = false;
    bool redirected_ = false;
    bool countdownRunning_ = false;
    uint32_t deadline_ = 0;
    uint32_t waitStart_ = 0;
    std::vector<uint32_t> snapshotTicks_;
    size_t nextSnapshot_ = 0;
    std::vector<std::pair<uint32_t, std::array<uint8_t, kPageBytes>>> snapshots_;
    std::vector<CursorSnapshot> snapshotCursors_;
    std::vector<std::string> trace_;
    std::string output_;
    int beeps_ = 0;
    bool finished_ = false;
    int status_ = 0;
};

} // namespace screentools
