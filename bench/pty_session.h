// One run of a program on a fresh 80x25 pseudo-terminal, watched as the user would see it:
// every byte it writes goes into a terminal screen, with the time it arrived.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

#include "screen_tracker.h"
#include "write_counts.h"

using Clock = std::chrono::steady_clock;

struct ProgramEnd {
    bool ended = false;         // ended by itself before the time limit
    int exitStatus = -1;        // exit status, or -1 after a signal
    double cpuMs = 0;           // user + system time
    long peakRssKb = 0;         // the program's own peak resident set size (VmHWM at its exit)
    uint64_t writeSyscalls = 0; // the program's write-type system calls (kernel accounting)
};

class PtySession {
  public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    // Starts `argv` in `workDir` with exactly `environment` (plus the write counter's settings
    // when `writeCounter` names the preload library).
    PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& workDir, const std::string& writeCounter);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    Clock::time_point execTime() const { return execTime_; }

    // Reads output until `text` is on the screen; answers when it arrived, or nothing when the
    // program ended or `limitMs` passed first.
    bool waitForText(const std::string& text, double limitMs, Clock::time_point* seen);
    // Reads output for `ms` whatever comes.
    void readFor(double ms);
    // Writes key bytes to the terminal as typing does; answers the time just before.
    Clock::time_point type(const std::string& bytes);
    // Reads until the program ends (or kills it after `limitMs`).
    ProgramEnd finish(double limitMs);

    const ScreenTracker& screen() const { return screen_; }
    uint64_t bytesShown() const { return bytesShown_; }
    WriteCounts terminalWrites() const { return *counts_; }

  private:
    // One round of reading: false once the program's side of the terminal is closed.
    bool pump(Clock::time_point until);
    // Takes what the program's state says: its exit (figures read while it is stopped there,
    // before its memory is gone), a signal to pass on, or its end.
    void checkChild(bool block);

    ScreenTracker screen_{rows, columns};
    int master_ = -1;
    pid_t child_ = -1;
    Clock::time_point execTime_;
    Clock::time_point lastOutput_;
    bool closed_ = false;
    uint64_t bytesShown_ = 0;
    bool traced_ = false; // attached: stopped at its exit to read its own figures
    bool exited_ = false;
    ProgramEnd end_;
    std::string countsPath_;
    WriteCounts* counts_ = nullptr;
};
