// What the emulated PC needs of the world around it: time, key input, the bell, standard output
// and the end of the run. A terminal front end realises it in the terminal the program was
// started in; a scripted one with a virtual clock and timed key events, for tests and the
// simulator.
#pragma once

#include <string>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "emulated_pc.h"
#include "machine_note.h"
#include "screentools_api.h"

namespace screentools {

class SCREENTOOLS_API FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Moves input that has arrived into the PC's event queue and brings its tick count up to date.
    virtual void poll(EmulatedPc& pc) = 0;
    // Sleeps until a keyboard event is queued or the countdown has run out (then returns). With no
    // countdown running it waits for a key only.
    virtual void idle(EmulatedPc& pc) = 0;
    virtual void startCountdown(EmulatedPc& pc, uint32_t ticks) = 0;
    virtual bool countdownExpired(EmulatedPc& pc) = 0;
    virtual void stopCountdown() = 0;
    virtual void beep(EmulatedPc& pc) = 0;
    // Standard output of the program; when not redirected it appears on the screen.
    virtual void standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) = 0;
    virtual bool redirected() = 0;
    virtual void note(EmulatedPc& pc, MachineNote note, uint16_t value) {
        (void)pc;
        (void)note;
        (void)value;
    }
    // Shows the screen as it stands now, ahead of slow work (the output file's flush to disk), so
    // that what the program has drawn never waits for it.
    virtual void present(EmulatedPc& pc) { (void)pc; }
    // The file of this name could not be opened, written or put in place: the run ends on it.
    virtual void fileFailed(EmulatedPc& pc, const std::string& name) {
        (void)pc;
        (void)name;
    }
    // A file was replaced with these bytes (for traces).
    virtual void fileWritten(EmulatedPc& pc, const uint8_t* bytes, size_t length) {
        (void)pc;
        (void)bytes;
        (void)length;
    }
    // The program ends with this status; the last chance to show the screen.
    virtual void finish(EmulatedPc& pc, int status) = 0;
};

// The machine that the platform primitives act on. Set before the program starts.
SCREENTOOLS_API void hostMachineAttach(EmulatedPc* pc, FrontEnd* frontEnd);
SCREENTOOLS_API EmulatedPc& hostPc();

// Test seams of the host machine. The program's heap: the bytes it holds now, and a limit on
// them beyond which machineAllocate fails (no limit at first).
SCREENTOOLS_API size_t hostHeapInUse();
SCREENTOOLS_API void hostSetHeapLimit(size_t bytes);
// Sees every memory write of the program (not a test's or the renderer's) before it lands; an
// empty function stops watching.
SCREENTOOLS_API void
hostWatchProgramWrites(std::function<void(uint16_t segment, uint16_t offset)> watcher);

// Thrown by the program end, caught by the host's main (or a test) to get the status.
struct SCREENTOOLS_API ProgramExit {
    int status;
};

} // namespace screentools
